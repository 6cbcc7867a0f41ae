// The report files: one file per view of the results screen (Save Selected),
// and SUMMARY.TXT with the standings and every category list (Save All).
// Every line ends with CR LF. A report replaces its old file only once it is
// complete; a failed save leaves the old file as it was and throws its
// RunError.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/files.h"
#include "reports/view_table.h"
#include "season/season.h"

namespace qm {

// The lines of the report of a view with a report, without line ends: the
// heading lines, then one line per row. `rows` is the view's whole list in
// view order, as ViewRows gives it.
std::vector<std::string> ViewReportLines(int view, std::span<const SeasonRow> rows,
                                         const SeasonFigures& figures);

// The report of a view as its file holds it: every line ended by CR LF.
std::string ViewReportText(int view, std::span<const SeasonRow> rows, const SeasonFigures& figures);

// Writes the report of a view under its file name (POINTS.TXT ...).
void SaveViewReport(const DataFiles& files, int view, std::span<const SeasonRow> rows,
                    const SeasonFigures& figures);

// The lines of the section of a view with a report in SUMMARY.TXT, built
// from the season table in file order.
std::vector<std::string> SummarySectionLines(int view, const SeasonTable& table,
                                             const SeasonScoring& scoring);

// The file of Save All, with the standings and every category list.
constexpr std::string_view kSummaryReportFile = "SUMMARY.TXT";

// SUMMARY.TXT as its file holds it, every section from `table` in file order.
std::string SummaryReportText(const SeasonTable& table, const SeasonScoring& scoring);

// Writes SUMMARY.TXT, every section from the season table freshly loaded from
// SEASON.TXT. The category files are not touched.
void SaveSummaryReport(const DataFiles& files, const SeasonScoring& scoring);

}  // namespace qm
