// The spreadsheet library (libxlsxwriter) as the export of season.xlsx calls
// it: its functions, one pointer each. They come from a module of their own,
// opened only when a spreadsheet is written, so that every other run starts
// without the library and those it brings (libcrypto, minizip, zlib).
#pragma once

#include <xlsxwriter.h>

namespace qm {

struct SpreadsheetLibrary {
  decltype(&::workbook_new_opt) workbook_new_opt;
  decltype(&::lxw_workbook_free) workbook_free;
  decltype(&::workbook_set_properties) workbook_set_properties;
  decltype(&::workbook_add_format) workbook_add_format;
  decltype(&::workbook_add_worksheet) workbook_add_worksheet;
  decltype(&::workbook_close) workbook_close;
  decltype(&::format_set_bold) format_set_bold;
  decltype(&::format_set_num_format) format_set_num_format;
  decltype(&::format_set_font_color) format_set_font_color;
  decltype(&::format_set_font_strikeout) format_set_font_strikeout;
  decltype(&::worksheet_set_landscape) worksheet_set_landscape;
  decltype(&::worksheet_fit_to_pages) worksheet_fit_to_pages;
  decltype(&::worksheet_repeat_rows) worksheet_repeat_rows;
  decltype(&::worksheet_write_string) worksheet_write_string;
  decltype(&::worksheet_write_number) worksheet_write_number;
  decltype(&::worksheet_set_column) worksheet_set_column;
  decltype(&::worksheet_freeze_panes) worksheet_freeze_panes;
  decltype(&::worksheet_autofilter) worksheet_autofilter;
  decltype(&::lxw_strerror) strerror;
};

// The library, opened on the first call. A module that cannot be opened is
// error 75 (path/file access error), naming the module and the reason.
const SpreadsheetLibrary& Spreadsheets();

}  // namespace qm

// The module's entry point.
extern "C" const qm::SpreadsheetLibrary* QmSpreadsheetLibrary();
