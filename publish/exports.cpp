#include "publish/exports.h"

#include <array>
#include <functional>
#include <future>
#include <iterator>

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

std::vector<ExportFile> RenderFormats(const SeasonModel& model,
                                      const std::vector<std::string>& formats) {
  // The formats share nothing but the model they read, so each renders on a
  // thread of its own; a renderer's error comes back out of its future.
  // Where no thread can be had, a format renders when its files are taken.
  constexpr auto kOwnThreadOrDeferred = std::launch::async | std::launch::deferred;
  std::vector<std::future<std::vector<ExportFile>>> rendering;
  for (const std::string& format : formats) {
    rendering.push_back(
        std::async(kOwnThreadOrDeferred, ExportFormatNamed(format).render, std::cref(model)));
  }
  std::vector<ExportFile> files;
  for (auto& format : rendering) {
    std::vector<ExportFile> rendered = format.get();
    std::move(rendered.begin(), rendered.end(), std::back_inserter(files));
  }
  return files;
}

void WriteExports(const DataFiles& output, const std::vector<ExportFile>& files,
                  const std::function<void(const std::string&)>& written) {
  // Every file or none: the old outputs stay unless all of them can be replaced.
  output.ReplaceTogether(files);
  if (!written) return;
  for (const ExportFile& file : files) written(file.name);
}

}  // namespace qm
