#include "reports/report_files.h"

#include "base/chunks.h"
#include "reports/view_table.h"
#include "season/calculation.h"
#include "text/code_page.h"
#include "text/format.h"

namespace qm {

namespace {

void AddHeadings(const ViewLayout& layout, std::vector<std::string>& lines) {
  for (int i = 0; i < layout.heading_count; ++i) lines.emplace_back(layout.headings[i].text);
}

void AddRows(int view, std::span<const SeasonRow> rows, const SeasonFigures& figures,
             std::vector<std::string>& lines) {
  const RowTemplate row_template(LayoutOfView(view).report_template);
  for (size_t i = 0; i < rows.size(); ++i) {
    lines.push_back(row_template.Fill(ViewRowValues(view, rows, i, figures)));
  }
}

std::string TextOfLines(const std::vector<std::string>& lines) {
  size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  // A report is written in code page 437, as the screen shows it; ASCII is
  // its own picture.
  for (const std::string& line : lines) {
    if (IsAscii(line)) {
      text.append(line);
    } else {
      text.append(CodePage437Picture(line));
    }
    text.append("\r\n", 2);
  }
  return text;
}

void WriteReplacing(const DataFiles& files, std::string_view name, const std::string& text) {
  std::unique_ptr<OutputFile> file = files.CreateReplacing(std::string(name));
  file->Write(text);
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
    lines.emplace_back(lines::kEmptyLine);
  }
  AddHeadings(layout, lines);
  AddRows(view, rows, figures, lines);
  return lines;
}

std::string ViewReportText(int view, std::span<const SeasonRow> rows,
                           const SeasonFigures& figures) {
  return TextOfLines(ViewReportLines(view, rows, figures));
}

void SaveViewReport(const DataFiles& files, int view, std::span<const SeasonRow> rows,
                    const SeasonFigures& figures) {
  // ViewReportLines refuses a view without a report.
  WriteReplacing(files, ViewOf(view).report_file, ViewReportText(view, rows, figures));
}

std::vector<std::string> SummarySectionLines(int view, const SeasonTable& table,
                                             const SeasonScoring& scoring) {
  const ViewLayout& layout = LayoutOfView(view);
  const SeasonFigures figures = FiguresOf(table, scoring);
  std::vector<std::string> lines;
  // The standings open the file with the one "Total Races:" line; every
  // category section opens with two empty lines instead of its total.
  if (ViewOf(view).kind == ViewKind::kStandings) {
    lines.push_back(std::string(lines::kTotalRacesLine) + NumberText(table.total_races));
  } else {
    lines.emplace_back(lines::kEmptyLine);
  }
  lines.emplace_back(lines::kEmptyLine);
  AddHeadings(layout, lines);
  AddRows(view, ViewRows(view, table, scoring.tie_break), figures, lines);
  return lines;
}

std::string SummaryReportText(const SeasonTable& table, const SeasonScoring& scoring) {
  std::vector<int> views;
  for (const ViewDefinition& definition : AllViews()) {
    if (definition.HasReport()) views.push_back(definition.view);
  }
  // The sections read the table and nothing else: they are made a few at a
  // time on threads of their own, and joined in order.
  std::vector<std::string> sections(views.size());
  InChunks(views.size(), 2, [&](size_t begin, size_t end) {
    for (size_t at = begin; at < end; ++at) {
      sections[at] = TextOfLines(SummarySectionLines(views[at], table, scoring));
    }
  });
  size_t size = 0;
  for (const std::string& section : sections) size += section.size();
  std::string text;
  text.reserve(size);
  for (const std::string& section : sections) text += section;
  return text;
}

void SaveSummaryReport(const DataFiles& files, const SeasonScoring& scoring) {
  // Every section starts from the table in file order, as SEASON.TXT holds it.
  WriteReplacing(files, kSummaryReportFile, SummaryReportText(LoadSeason(files), scoring));
}

}  // namespace qm
