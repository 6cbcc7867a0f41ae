#include "reports/report_files.h"

#include "console/format.h"
#include "console/textfile.h"
#include "reports/layouts.h"
#include "season/calculation.h"

namespace qm {

namespace {

constexpr std::string_view kSummaryFile = "SUMMARY.TXT";

void AddHeadings(const ViewLayout& layout, std::vector<std::string>& lines) {
  for (int i = 0; i < layout.heading_count; ++i) lines.emplace_back(layout.headings[i].text);
}

void AddRows(const ViewLayout& layout, std::span<const SeasonRow> rows,
             const SeasonFigures& figures, std::vector<std::string>& lines) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::vector<FormatValue> values =
        layout.view == 1 ? StandingsRowValues(rows, i)
                         : CategoryRowValues(CategoryOfView(layout.view), rows[i], figures);
    lines.push_back(FormatTemplate(layout.report_template, values));
  }
}

// The view's list built from the table in file order.
std::vector<SeasonRow> ListOfView(int view, const SeasonTable& table) {
  if (view != 1) return CategoryList(table.rows, CategoryOfView(view));
  std::vector<SeasonRow> ranked = table.rows;
  RankBySeasonTotal(ranked);
  return ranked;
}

void WriteReplacing(const DataFiles& files, const std::string& name,
                    const std::vector<std::string>& lines) {
  std::unique_ptr<OutputFile> file = files.CreateReplacing(name);
  TextWriter writer(*file);
  for (const std::string& line : lines) writer.WriteLine(line);
  file->Close();
}

}  // namespace

std::vector<std::string> ViewReportLines(int view, std::span<const SeasonRow> rows,
                                         const SeasonFigures& figures) {
  const ViewLayout& layout = LayoutOfView(view);
  std::vector<std::string> lines;
  const std::string total = TotalLine(layout, figures.total_races, figures.total_laps);
  if (!total.empty()) {
    lines.push_back(total);
    lines.emplace_back(lines::E);
  }
  AddHeadings(layout, lines);
  AddRows(layout, rows, figures, lines);
  return lines;
}

void SaveViewReport(const DataFiles& files, int view, std::span<const SeasonRow> rows,
                    const SeasonFigures& figures) {
  WriteReplacing(files, std::string(LayoutOfView(view).report_file),
                 ViewReportLines(view, rows, figures));
}

std::vector<std::string> SummarySectionLines(int view, const SeasonTable& table,
                                             int16_t bonus_awarded) {
  const ViewLayout& layout = LayoutOfView(view);
  const SeasonFigures figures = FiguresOf(table, bonus_awarded);
  std::vector<std::string> lines;
  // The standings open the file with the one "Total Races:" line; every
  // category section opens with two empty lines instead of its total.
  if (view == 1) {
    lines.push_back(std::string(lines::R32) + NumberText(table.total_races));
  } else {
    lines.emplace_back(lines::E);
  }
  lines.emplace_back(lines::E);
  AddHeadings(layout, lines);
  AddRows(layout, ListOfView(view, table), figures, lines);
  return lines;
}

void SaveSummaryReport(const DataFiles& files, int16_t bonus_awarded) {
  std::vector<std::string> lines;
  for (int view = 1; view <= 12; ++view) {
    // Each section starts from the table in file order, as SEASON.TXT holds it.
    const std::vector<std::string> section =
        SummarySectionLines(view, LoadSeason(files), bonus_awarded);
    lines.insert(lines.end(), section.begin(), section.end());
  }
  WriteReplacing(files, std::string(kSummaryFile), lines);
}

}  // namespace qm
