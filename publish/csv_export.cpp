// standings.csv, results.csv and, under a league's rules, teams.csv (and
// under class-position scoring classes.csv), as RFC 4180 asks: CR LF line ends, a field quoted only
// when it must be.
#include <charconv>
#include <string_view>

#include "publish/exports.h"
#include "publish/table_columns.h"

namespace qm {

namespace {

// A text that a spreadsheet opening the file would take for a formula: it
// starts with "=", "+", "-", "@", a tab or a CR ("=HYPERLINK(...)").
bool ReadAsFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

// Appended in place: the tables have hundreds of thousands of fields. A text
// read as a formula gets a leading apostrophe inside the quotes, which keeps
// it text in a spreadsheet; numbers never do (-25 stays a number).
void AppendText(std::string& out, std::string_view text) {
  const bool formula = ReadAsFormula(text);
  const bool quoted = formula || text.find_first_of(",\"\r\n") != std::string_view::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) {
    out += text;
    return;
  }
  out += formula ? "\"'" : "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendInteger(std::string& out, long number) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

void AppendCell(std::string& out, const Cell& cell, std::string& scratch) {
  switch (cell.kind()) {
    case Cell::Kind::kText:
    case Cell::Kind::kUtf8Text:
      AppendText(out, Utf8Of(cell, scratch));
      break;
    case Cell::Kind::kInteger:
      AppendInteger(out, cell.number());
      break;
    case Cell::Kind::kDecimal:
      out += cell.text();
      break;
    case Cell::Kind::kEmpty:
      break;
  }
}

std::string CsvText(const CellTable& table) {
  std::string out;
  for (size_t col = 0; col < table.columns.size(); ++col) {
    if (col != 0) out += ',';
    AppendText(out, table.columns[col].name);
  }
  out += "\r\n";
  std::string scratch;
  for (size_t row = 0; row < table.RowCount(); ++row) {
    bool first = true;
    for (const Cell& cell : table.Row(row)) {
      if (!first) out += ',';
      first = false;
      AppendCell(out, cell, scratch);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace

std::vector<ExportFile> RenderCsv(const SeasonModel& model) {
  std::vector<ExportFile> files = {{"standings.csv", CsvText(StandingsTable(model))},
                                   {"results.csv", CsvText(ResultsTable(model))}};
  if (model.league) files.push_back({"teams.csv", CsvText(TeamsTable(model))});
  if (model.Stewarded()) files.push_back({"penalties.csv", CsvText(PenaltiesTable(model))});
  if (HasClassesTable(model)) files.push_back({"classes.csv", CsvText(ClassesTable(model))});
  return files;
}

}  // namespace qm
