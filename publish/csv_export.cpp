// standings.csv, results.csv and, under a league's rules, teams.csv, as
// RFC 4180 asks: CR LF line ends, a field quoted only when it must be.
#include "publish/exports.h"
#include "publish/table_columns.h"
#include "publish/text_encoding.h"

namespace qm {

namespace {

// Appended in place: the tables have hundreds of thousands of fields.
void AppendField(std::string& out, const std::string& text) {
  const bool quoted = text.find_first_of(",\"\r\n") != std::string::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendRecord(std::string& out, const std::vector<Cell>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i != 0) out += ',';
    const Cell& cell = cells[i];
    switch (cell.kind) {
      case Cell::Kind::kText:
      case Cell::Kind::kUtf8Text:
        AppendField(out, Utf8Of(cell));
        break;
      case Cell::Kind::kInteger:
        out += std::to_string(cell.number);
        break;
      case Cell::Kind::kDecimal:
        out += cell.text;
        break;
      case Cell::Kind::kEmpty:
        break;
    }
  }
  out += "\r\n";
}

std::string CsvText(const CellTable& table) {
  std::string out;
  std::vector<Cell> header;
  for (const std::string& name : table.header) header.push_back(Cell::Text(name));
  AppendRecord(out, header);
  for (const std::vector<Cell>& row : table.rows) AppendRecord(out, row);
  return out;
}

}  // namespace

std::vector<ExportFile> RenderCsv(const SeasonModel& model) {
  std::vector<ExportFile> files = {{"standings.csv", CsvText(StandingsTable(model))},
                                   {"results.csv", CsvText(ResultsTable(model))}};
  if (model.league) files.push_back({"teams.csv", CsvText(TeamsTable(model))});
  return files;
}

}  // namespace qm
