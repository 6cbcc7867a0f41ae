// The text reports: the twelve view reports of Save Selected and SUMMARY.TXT
// of Save All, made by the same code as the window's.
#include "publish/exports.h"
#include "reports/report_files.h"

namespace qm {

std::vector<ExportFile> RenderTextReports(const SeasonModel& model) {
  const SeasonTable& table = model.Table();
  std::vector<ExportFile> files;
  for (const ViewDefinition& view : AllViews()) {
    if (!view.HasReport()) continue;
    files.push_back({std::string(view.report_file),
                     ViewReportText(view.view, model.ViewRowsOf(view.view), model.figures)});
  }
  files.push_back(
      {std::string(kSummaryReportFile), SummaryReportText(table, model.season.scoring)});
  return files;
}

}  // namespace qm
