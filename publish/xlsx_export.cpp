// season.xlsx: the tables of standings.csv, results.csv and (under a league's
// rules) teams.csv as sheets, numbers as numbers, a bold frozen header row
// with filters, widths that fit.
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "host/files.h"
#include "host/run_error.h"
#include "publish/exports.h"
#include "publish/table_columns.h"
#include "publish/text_encoding.h"

namespace qm {

namespace {

// A fixed creation date keeps the file the same from run to run.
constexpr time_t kFixedCreationTime = 946684800;  // 2000-01-01

[[noreturn]] void Fail(lxw_error error, const std::string& path) {
  throw RunError(kDeviceIoError, "cannot write " + path + ": " + lxw_strerror(error));
}

void Check(lxw_error error, const std::string& path) {
  if (error != LXW_NO_ERROR) Fail(error, path);
}

// Display width of a UTF-8 text, in characters.
size_t Width(const std::string& utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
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
};

SheetFormats AddFormats(lxw_workbook* workbook) {
  SheetFormats formats = {workbook_add_format(workbook), workbook_add_format(workbook)};
  format_set_bold(formats.bold);
  format_set_num_format(formats.decimal, "0.00");
  return formats;
}

void WriteSheet(lxw_workbook* workbook, const char* name, const CellTable& table,
                const SheetFormats& formats, const std::string& path) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, name);
  std::vector<size_t> widths(table.header.size(), 0);
  for (size_t col = 0; col < table.header.size(); ++col) {
    Check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(col), table.header[col].c_str(),
                                 formats.bold),
          path);
    widths[col] = table.header[col].size();
  }
  for (size_t r = 0; r < table.rows.size(); ++r) {
    const auto row = static_cast<lxw_row_t>(r + 1);
    for (size_t col = 0; col < table.rows[r].size(); ++col) {
      const Cell& cell = table.rows[r][col];
      const auto c = static_cast<lxw_col_t>(col);
      switch (cell.kind) {
        case Cell::Kind::kText:
        case Cell::Kind::kUtf8Text: {
          const std::string text = Utf8Of(cell);
          Check(worksheet_write_string(sheet, row, c, text.c_str(), nullptr), path);
          widths[col] = std::max(widths[col], Width(text));
          break;
        }
        case Cell::Kind::kInteger:
          Check(worksheet_write_number(sheet, row, c, static_cast<double>(cell.number), nullptr),
                path);
          widths[col] = std::max(widths[col], DigitsOf(cell.number));
          break;
        case Cell::Kind::kDecimal:
          Check(worksheet_write_number(sheet, row, c, std::strtod(cell.text.c_str(), nullptr),
                                       formats.decimal),
                path);
          widths[col] = std::max(widths[col], cell.text.size());
          break;
        case Cell::Kind::kEmpty:
          break;
      }
    }
  }
  for (size_t col = 0; col < widths.size(); ++col) {
    // Room for the filter button beside the caption.
    const double width = static_cast<double>(widths[col]) + 3;
    Check(worksheet_set_column(sheet, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col),
                               width, nullptr),
          path);
  }
  worksheet_freeze_panes(sheet, 1, 0);
  if (!table.header.empty()) {
    Check(worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(table.rows.size()),
                               static_cast<lxw_col_t>(table.header.size() - 1)),
          path);
  }
}

// A sheet's table, made when the sheet before it is written.
struct NamedSheet {
  const char* name;
  std::future<CellTable> table;
};

void WriteWorkbook(std::vector<NamedSheet>& sheets, const std::string& path) {
  // Freed on the way out of a failed sheet; closing frees it otherwise.
  // The rows are written in order, so each can go out as it is finished
  // rather than wait in memory for the close.
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  std::unique_ptr<lxw_workbook, void (*)(lxw_workbook*)> workbook(
      workbook_new_opt(path.c_str(), &options), lxw_workbook_free);
  if (!workbook) Fail(LXW_ERROR_CREATING_XLSX_FILE, path);
  lxw_doc_properties properties = {};
  properties.created = kFixedCreationTime;
  Check(workbook_set_properties(workbook.get(), &properties), path);
  const SheetFormats formats = AddFormats(workbook.get());
  for (NamedSheet& sheet : sheets) {
    WriteSheet(workbook.get(), sheet.name, sheet.table.get(), formats, path);
  }
  Check(workbook_close(workbook.release()), path);
}

}  // namespace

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
  return {{"season.xlsx", DataFiles::BytesWrittenBy(
                              [&](const std::string& path) { WriteWorkbook(sheets, path); })}};
}

}  // namespace qm
