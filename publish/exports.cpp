#include "publish/exports.h"

#include <array>

#include "host/run_error.h"

namespace qm {

namespace {
constexpr std::array<ExportFormat, 5> kFormats = {{{"txt", RenderTextReports},
                                                   {"csv", RenderCsv},
                                                   {"json", RenderJson},
                                                   {"html", RenderHtml},
                                                   {"xlsx", RenderXlsx}}};
}  // namespace

std::span<const ExportFormat> ExportFormats() { return kFormats; }

const ExportFormat& ExportFormatNamed(std::string_view name) {
  for (const ExportFormat& format : kFormats) {
    if (format.name == name) return format;
  }
  throw RunError(kIllegalFunctionCall, "no format " + std::string(name));
}

}  // namespace qm
