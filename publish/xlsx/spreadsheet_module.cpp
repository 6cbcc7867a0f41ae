// The spreadsheet module: the library's functions, for the program that
// opens this module only when it writes a spreadsheet.
#include "publish/spreadsheet_library.h"

extern "C" __attribute__((visibility("default"))) const qm::SpreadsheetLibrary*
QmSpreadsheetLibrary() {
  static const qm::SpreadsheetLibrary kLibrary = {
      ::workbook_new_opt,
      ::lxw_workbook_free,
      ::workbook_set_properties,
      ::workbook_add_format,
      ::workbook_add_worksheet,
      ::workbook_close,
      ::format_set_bold,
      ::format_set_num_format,
      ::format_set_font_color,
      ::format_set_font_strikeout,
      ::worksheet_set_landscape,
      ::worksheet_fit_to_pages,
      ::worksheet_repeat_rows,
      ::worksheet_write_string,
      ::worksheet_write_number,
      ::worksheet_set_column,
      ::worksheet_freeze_panes,
      ::worksheet_autofilter,
      ::lxw_strerror,
  };
  return &kLibrary;
}
