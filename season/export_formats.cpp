/*
 * Builds the readable lists of formats from kExportFormats, so a row added to that table shows in
 * both.
 */
#include "season/export_formats.h"

namespace qm {

namespace {
template <typename Field>
std::string Listed(Field field, std::string_view separator, std::string_view last) {
  std::string out;
  for (size_t i = 0; i < kExportFormats.size(); ++i) {
    // `last` stands only before the final element: with ", " and " or ", three names make "a, b or
    // c".
    if (i > 0) out += i + 1 == kExportFormats.size() ? last : separator;
    out += field(kExportFormats[i]);
  }
  return out;
}
}  // namespace

std::string ExportFormatNames(std::string_view separator, std::string_view last) {
  return Listed([](const ExportFormatInfo& format) { return format.name; }, separator, last);
}

std::string ExportFormatWhats() {
  return Listed([](const ExportFormatInfo& format) { return format.what; }, ", ", " or ");
}

}  // namespace qm
