#include "publish/exports.h"

#include <array>
#include <functional>
#include <future>

#include "base/run_error.h"
#include "season/export_formats.h"

namespace qm {

namespace {
// The renderers of the formats of kExportFormats, row by row.
constexpr std::array<ExportFormat, kExportFormats.size()> kFormats = {{
    {kExportFormats[0].name, RenderTextReports},
    {kExportFormats[1].name, RenderCsv},
    {kExportFormats[2].name, RenderJson},
    {kExportFormats[3].name, RenderHtml},
    {kExportFormats[4].name, RenderXlsx, SpreadsheetWarnings},
}};

constexpr bool EveryFormatRendered() {
  for (size_t i = 0; i < kFormats.size(); ++i) {
    // A row left out is an empty one, whose name matches none.
    if (kFormats[i].name != kExportFormats[i].name) return false;
  }
  return true;
}
static_assert(EveryFormatRendered(), "a format of kExportFormats has no renderer");
}  // namespace

std::span<const ExportFormat> ExportFormats() { return kFormats; }

const ExportFormat& ExportFormatNamed(std::string_view name) {
  for (const ExportFormat& format : kFormats) {
    if (format.name == name) return format;
  }
  throw RunError(kIllegalFunctionCall, "no format " + std::string(name));
}

std::vector<std::string> ExportWarnings(const SeasonModel& model,
                                        const std::vector<std::string>& formats) {
  std::vector<std::string> warnings;
  for (const std::string& name : formats) {
    const ExportFormat& format = ExportFormatNamed(name);
    if (!format.warnings) continue;
    for (std::string& warning : format.warnings(model)) warnings.push_back(std::move(warning));
  }
  return warnings;
}

void PublishFormats(const DataFiles& output, const SeasonModel& model,
                    const std::vector<std::string>& formats,
                    const std::function<void(const std::string&)>& written) {
  // The formats share nothing but the model they read, so each renders on a
  // thread of its own; a renderer's error comes back out of its future.
  // Where no thread can be had, a format renders when its files are taken.
  constexpr auto kOwnThreadOrDeferred = std::launch::async | std::launch::deferred;
  std::vector<std::future<std::vector<ExportFile>>> rendering;
  for (const std::string& format : formats) {
    rendering.push_back(
        std::async(kOwnThreadOrDeferred, ExportFormatNamed(format).render, std::cref(model)));
  }
  // Every file or none: the old outputs stay unless all of them can be replaced.
  DataFiles::Replacements replacements(output);
  std::vector<std::string> names;
  for (auto& format : rendering) {
    for (const ExportFile& file : format.get()) {
      replacements.Stage(file);
      names.push_back(file.name);
    }
  }
  replacements.TakeNames();
  if (!written) return;
  for (const std::string& name : names) written(name);
}

}  // namespace qm
