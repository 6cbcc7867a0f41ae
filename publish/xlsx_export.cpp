// season.xlsx: the tables of standings.csv, results.csv and (under a league's
// rules) teams.csv and classes.csv as sheets, titled with the league's name,
// numbers as numbers, a bold frozen header row with filters, widths that fit.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "base/run_error.h"
#include "files/files.h"
#include "publish/exports.h"
#include "publish/spreadsheet_library.h"
#include "publish/table_columns.h"
#include "publish/text_encoding.h"

namespace qm {

namespace {

const SpreadsheetLibrary& Lxw() { return Spreadsheets(); }

// A fixed creation date keeps the file the same from run to run.
constexpr time_t kFixedCreationTime = 946684800;  // 2000-01-01

[[noreturn]] void ThrowWriteError(lxw_error error, const std::string& path) {
  throw RunError(kDeviceIoError, "cannot write " + path + ": " + Lxw().strerror(error));
}

void Check(lxw_error error, const std::string& path) {
  if (error != LXW_NO_ERROR) ThrowWriteError(error, path);
}

// Display width of a UTF-8 text, in characters.
size_t Width(const std::string& utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// A cell holds at most this many characters; a longer text is clipped.
constexpr size_t kCellCharacters = 32767;
constexpr char kSpreadsheetFile[] = "season.xlsx";

// The text as a cell holds it: its first kCellCharacters characters.
std::string_view CellText(std::string_view utf8) {
  if (utf8.size() <= kCellCharacters) return utf8;
  size_t characters = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && ++characters > kCellCharacters) {
      return utf8.substr(0, i);
    }
  }
  return utf8;
}

// Characters of a number as text: the width its column needs.
size_t DigitsOf(long number) {
  size_t digits = number < 0 ? 2 : 1;
  for (unsigned long rest = number < 0 ? 0UL - static_cast<unsigned long>(number)
                                       : static_cast<unsigned long>(number);
       rest >= 10; rest /= 10) {
    ++digits;
  }
  return digits;
}

// The cell formats of every sheet, added to the workbook once.
struct SheetFormats {
  lxw_format* bold;
  lxw_format* decimal;
  lxw_format* dropped;  // a race score the driver's season leaves out
};

SheetFormats AddFormats(lxw_workbook* workbook) {
  SheetFormats formats = {Lxw().workbook_add_format(workbook), Lxw().workbook_add_format(workbook),
                          Lxw().workbook_add_format(workbook)};
  Lxw().format_set_bold(formats.bold);
  Lxw().format_set_num_format(formats.decimal, "0.00");
  Lxw().format_set_font_color(formats.dropped, LXW_COLOR_GRAY);
  Lxw().format_set_font_strikeout(formats.dropped);
  return formats;
}

// Printed: landscape, one page wide, the captions on every page.
void SetUpPrinting(lxw_worksheet* sheet, const std::string& path) {
  Lxw().worksheet_set_landscape(sheet);
  Lxw().worksheet_fit_to_pages(sheet, 1, 0);
  Check(Lxw().worksheet_repeat_rows(sheet, 0, 0), path);
}

// A sheet being written: its cells and the widths its columns need.
class SheetWriter {
 public:
  SheetWriter(lxw_worksheet* sheet, const SheetFormats& formats, const std::string& path,
              size_t columns)
      : sheet_(sheet), formats_(formats), path_(path), widths_(columns, 0) {}

  void Text(lxw_row_t row, size_t col, std::string_view utf8, lxw_format* format) {
    text_.assign(CellText(utf8));
    Check(Lxw().worksheet_write_string(sheet_, row, Column(col), text_.c_str(), format), path_);
    widths_[col] = std::max(widths_[col], Width(text_));
  }

  void Write(lxw_row_t row, size_t col, const Cell& cell) {
    switch (cell.kind()) {
      case Cell::Kind::kText:
      case Cell::Kind::kUtf8Text:
        Text(row, col, Utf8Of(cell, scratch_), nullptr);
        break;
      case Cell::Kind::kInteger:
        Check(Lxw().worksheet_write_number(sheet_, row, Column(col),
                                           static_cast<double>(cell.number()),
                                           cell.dropped() ? formats_.dropped : nullptr),
              path_);
        widths_[col] = std::max(widths_[col], DigitsOf(cell.number()));
        break;
      case Cell::Kind::kDecimal:
        text_.assign(cell.text());
        Check(Lxw().worksheet_write_number(sheet_, row, Column(col),
                                           std::strtod(text_.c_str(), nullptr), formats_.decimal),
              path_);
        widths_[col] = std::max(widths_[col], cell.text().size());
        break;
      case Cell::Kind::kEmpty:
        break;
    }
  }

  void SetWidths() {
    for (size_t col = 0; col < widths_.size(); ++col) {
      // Room for the filter button beside the caption, up to the widest
      // column a spreadsheet shows.
      constexpr size_t kWidestColumn = 255;
      const double width = static_cast<double>(std::min(widths_[col] + 3, kWidestColumn));
      Check(Lxw().worksheet_set_column(sheet_, Column(col), Column(col), width, nullptr), path_);
    }
  }

 private:
  static lxw_col_t Column(size_t col) { return static_cast<lxw_col_t>(col); }

  lxw_worksheet* sheet_;
  const SheetFormats& formats_;
  const std::string& path_;
  std::vector<size_t> widths_;
  std::string scratch_;  // a cell's text decoded
  std::string text_;     // a cell's text as the library takes it, ended by NUL
};

void WriteSheet(lxw_workbook* workbook, const char* name, const CellTable& table,
                const SheetFormats& formats, const std::string& path) {
  lxw_worksheet* sheet = Lxw().workbook_add_worksheet(workbook, name);
  SheetWriter writer(sheet, formats, path, table.columns.size());
  for (size_t col = 0; col < table.columns.size(); ++col) {
    writer.Text(0, col, table.columns[col].caption, formats.bold);
  }
  for (size_t r = 0; r < table.RowCount(); ++r) {
    const std::span<const Cell> cells = table.Row(r);
    for (size_t col = 0; col < cells.size(); ++col) {
      writer.Write(static_cast<lxw_row_t>(r + 1), col, cells[col]);
    }
  }
  writer.SetWidths();
  Lxw().worksheet_freeze_panes(sheet, 1, 0);
  if (!table.columns.empty()) {
    Check(Lxw().worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(table.RowCount()),
                                     static_cast<lxw_col_t>(table.columns.size() - 1)),
          path);
  }
  SetUpPrinting(sheet, path);
}

// A sheet's table, made when the sheet before it is written.
struct NamedSheet {
  const char* name;
  std::future<const CellTable&> table;
};

// `title`: the document's title; empty for none.
void WriteWorkbook(std::vector<NamedSheet>& sheets, std::string title, const std::string& path) {
  // Freed on the way out of a failed sheet; closing frees it otherwise.
  // The rows are written in order, so each can go out as it is finished
  // rather than wait in memory for the close.
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  std::unique_ptr<lxw_workbook, void (*)(lxw_workbook*)> workbook(
      Lxw().workbook_new_opt(path.c_str(), &options), Lxw().workbook_free);
  if (!workbook) ThrowWriteError(LXW_ERROR_CREATING_XLSX_FILE, path);
  lxw_doc_properties properties = {};
  properties.created = kFixedCreationTime;
  properties.title = title.empty() ? nullptr : title.data();
  Check(Lxw().workbook_set_properties(workbook.get(), &properties), path);
  const SheetFormats formats = AddFormats(workbook.get());
  for (NamedSheet& sheet : sheets) {
    WriteSheet(workbook.get(), sheet.name, sheet.table.get(), formats, path);
  }
  Check(Lxw().workbook_close(workbook.release()), path);
}

// A text cell over the limit, for its warning: "the status of Driver 7 in
// WEEK03.STN".
std::string ClippedCellWarning(const CellTable& table, size_t row, size_t col) {
  std::string what = "the " + table.columns[col].name;
  std::string scratch;
  for (const auto& [column, word] : {std::pair{"driver", " of "}, std::pair{"race_file", " in "}}) {
    for (size_t c = 0; c < table.columns.size(); ++c) {
      if (c != col && table.columns[c].name == column) {
        what += word + std::string(Utf8Of(table.Row(row)[c], scratch));
      }
    }
  }
  return kSpreadsheetFile + std::string(": ") + what + " is longer than a cell holds (" +
         std::to_string(kCellCharacters) + " characters); clipped";
}

}  // namespace

std::vector<std::string> SpreadsheetWarnings(const SeasonModel& model) {
  std::vector<const CellTable*> tables = {&StandingsTable(model), &ResultsTable(model)};
  if (model.league) tables.push_back(&TeamsTable(model));
  if (model.Stewarded()) tables.push_back(&PenaltiesTable(model));
  if (HasClassesTable(model)) tables.push_back(&ClassesTable(model));
  std::vector<std::string> warnings;
  std::string scratch;
  for (const CellTable* table : tables) {
    for (size_t row = 0; row < table->RowCount(); ++row) {
      for (size_t col = 0; col < table->columns.size(); ++col) {
        const Cell& cell = table->Row(row)[col];
        const bool text = cell.kind() == Cell::Kind::kText || cell.kind() == Cell::Kind::kUtf8Text;
        // A text has no more characters than bytes.
        if (!text || cell.text().size() <= kCellCharacters) continue;
        const std::string_view utf8 = Utf8Of(cell, scratch);
        if (CellText(utf8).size() < utf8.size()) {
          warnings.push_back(ClippedCellWarning(*table, row, col));
        }
      }
    }
  }
  return warnings;
}

std::vector<ExportFile> RenderXlsx(const SeasonModel& model) {
  // The results table, the largest, is made on a thread of its own (where
  // one can be had) while the standings sheet is written.
  std::vector<NamedSheet> sheets;
  sheets.push_back(
      {"Standings", std::async(std::launch::deferred, StandingsTable, std::cref(model))});
  sheets.push_back({"Results", std::async(std::launch::async | std::launch::deferred, ResultsTable,
                                          std::cref(model))});
  if (model.league) {
    sheets.push_back({"Teams", std::async(std::launch::deferred, TeamsTable, std::cref(model))});
  }
  if (model.Stewarded()) {
    sheets.push_back(
        {"Penalties", std::async(std::launch::deferred, PenaltiesTable, std::cref(model))});
  }
  if (HasClassesTable(model)) {
    sheets.push_back(
        {"Classes", std::async(std::launch::deferred, ClassesTable, std::cref(model))});
  }
  return {{kSpreadsheetFile, DataFiles::BytesWrittenBy([&](const std::string& path) {
             WriteWorkbook(sheets, model.rules.league_name.value_or(""), path);
           })}};
}

}  // namespace qm
