#include "publish/spreadsheet_library.h"

#include <string>

#include "base/run_error.h"
#include "files/modules.h"

namespace qm {

#ifdef QM_XLSX_LINKED_IN
// Linked into the program (Windows), as the window is there.
const SpreadsheetLibrary& Spreadsheets() { return *QmSpreadsheetLibrary(); }
#else
const SpreadsheetLibrary& Spreadsheets() {
  // Opened once, by whichever thread writes the first spreadsheet.
  static const SpreadsheetLibrary* const kLibrary = [] {
    const std::filesystem::path path = ModulePath(QM_XLSX_MODULE_FROM_PROGRAM);
    std::string reason;
    void* entry = OpenModuleEntry(path, "QmSpreadsheetLibrary", reason);
    if (entry == nullptr) {
      throw RunError(kPathFileAccessError,
                     "cannot load the spreadsheet library " + path.string() + ": " + reason);
    }
    return reinterpret_cast<decltype(&QmSpreadsheetLibrary)>(entry)();
  }();
  return *kLibrary;
}
#endif

}  // namespace qm
