// The export formats of a season: each renders the one season model into
// files, in memory, so that nothing is written before every file is ready.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/files.h"
#include "publish/season_model.h"

namespace qm {

// One file of an export, complete in memory.
using ExportFile = NamedBytes;

// The renderers, one per format.
std::vector<ExportFile> RenderTextReports(const SeasonModel& model);
std::vector<ExportFile> RenderCsv(const SeasonModel& model);
std::vector<ExportFile> RenderJson(const SeasonModel& model);
std::vector<ExportFile> RenderHtml(const SeasonModel& model);
std::vector<ExportFile> RenderXlsx(const SeasonModel& model);

// What season.xlsx cannot hold as it is, one line each: a text longer than a
// cell holds, clipped.
std::vector<std::string> SpreadsheetWarnings(const SeasonModel& model);

struct ExportFormat {
  std::string_view name;  // as the command line names it
  std::vector<ExportFile> (*render)(const SeasonModel& model);
  // What the format changes to hold the season; none: nothing.
  std::vector<std::string> (*warnings)(const SeasonModel& model) = nullptr;
};

// Every format, in the order its files are written.
std::span<const ExportFormat> ExportFormats();
// The format named `name`; none: error 5.
const ExportFormat& ExportFormatNamed(std::string_view name);

// The warnings of the formats named, in their order.
std::vector<std::string> ExportWarnings(const SeasonModel& model,
                                        const std::vector<std::string>& formats);

// Renders the formats named and writes their files into `output` in the
// order of the names, all of them or none, each replacing its name whole;
// then calls `written` with each file's name. A format's files go to the disk
// while the formats after it still render.
void PublishFormats(const DataFiles& output, const SeasonModel& model,
                    const std::vector<std::string>& formats,
                    const std::function<void(const std::string&)>& written = {});

}  // namespace qm
