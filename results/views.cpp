/*
 * Draws the view chosen in ResultsState onto the console, reading the season table and scoring
 * figures anew at each call. DrawView picks one of three painters by the view's kind. The two list
 * painters share the heading code, then write a window of at most twelve rows through the layout's
 * screen template; the driver page writes labelled values at fixed cells. Painting also corrects
 * the state: a scroll position or driver index stepped past an end is brought back before it
 * selects rows, so callers must read those fields after the draw.
 */
#include "results/views.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/buttons.h"
#include "text/code_page.h"
#include "text/format.h"

namespace qm {

namespace {

// The window covers rows 7 to 18. kArrowUpY and kArrowDownY are 154 pixels apart for these 11 row
// steps, so a change here or to kWindowRows needs new arrow anchors too.
constexpr int kFirstListRow = 7;

// Both scroll arrows of a list, level with its first and its last row.
std::string ArrowsAt(int x_px) {
  const std::string x = std::to_string(x_px);
  // BM moves the turtle to an absolute point without drawing, so each arrow starts at its own
  // anchor wherever the last drawing ended.
  return "BM" + x + "," + std::to_string(kArrowUpY) + images::ArrowUp + "BM" + x + "," +
         std::to_string(kArrowDownY) + images::ArrowDown;
}

SeasonFigures FiguresOf(const ResultsState& state) { return FiguresOf(state.table, state.scoring); }

void WriteAt(Console& console, int row, int col, std::string_view text) {
  console.SetTextCursor(row, col);
  console.WriteText(text, true);
}

// A report heading line on screen row `row`: without its leading blanks, from
// the column they would have taken.
void WriteHeading(Console& console, int row, std::string_view line, const ViewLayout& layout) {
  // The column is worked out from the line with its blanks still on; stripping them first would
  // lose the indent.
  WriteAt(console, row, ScreenColumn(line, layout.screen_shift), WithoutLeadingBlanks(line));
}

// The view's heading lines on rows 4 to 6, where the layout puts them.
void DrawHeadings(Console& console, const ViewLayout& layout, const SeasonFigures& figures) {
  const std::string total = TotalLine(layout, figures.total_races, figures.total_laps);
  if (!total.empty()) WriteHeading(console, 4, total, layout);
  for (int i = 0; i < layout.heading_count; ++i) {
    const HeadingLine& line = layout.headings[i];
    // A screen_row of 0 marks a heading line that this screen leaves out.
    if (line.screen_row != 0) WriteHeading(console, line.screen_row, line.text, layout);
  }
}

// Takes its row count from the table and leaves view_row_count alone, unlike DrawCategoryView.
void DrawPointsView(Console& console, ResultsState& state) {
  const ViewLayout& layout = LayoutOfView(kPointsView);
  const int count = state.table.DriverCount();
  // Scrolling moves the window one row at a time, so one step back keeps it
  // inside the list.
  if (state.first_visible_row < 1) state.first_visible_row = 1;
  // The test on count protects short lists, because the floor of 1 has already been applied: with
  // 5 drivers, row 1 would otherwise step back to 0 and the loop would ask for index -1. With 30
  // drivers, a first row of 20 becomes 19 and the window ends at 30.
  if (count > kWindowRows - 1 && state.first_visible_row + kWindowRows - 1 > count) {
    --state.first_visible_row;
  }
  const SeasonFigures figures = FiguresOf(state);
  DrawHeadings(console, layout, figures);
  if (count > kWindowRows) console.DrawTurtle(ArrowsAt(kPointsArrowsX));
  // The loop below is bounded by DriverCount() but indexes these rows, so both must have the same
  // length.
  const std::vector<SeasonRow> rows = ViewRows(kPointsView, state.table, state.scoring.tie_break);
  console.SetTextCursor(kFirstListRow, 1);
  const int last = count > kWindowRows ? state.first_visible_row + kWindowRows - 1 : count;
  for (int r = state.first_visible_row; r <= last; ++r) {
    console.WriteText(
        CodePage437Picture(FormatTemplate(layout.screen_template,
                                          ViewRowValues(kPointsView, rows, r - 1, figures))),
        true);
  }
}

void DrawCategoryView(Console& console, ResultsState& state) {
  const ViewLayout& layout = LayoutOfView(state.view);
  const SeasonFigures figures = FiguresOf(state);
  DrawHeadings(console, layout, figures);
  console.SetTextCursor(kFirstListRow, 1);

  const std::vector<SeasonRow> rows = ViewRows(state.view, state.table, state.scoring.tie_break);
  // Only this painter sets the count, so it goes stale while the standings or the driver page is
  // shown.
  state.view_row_count = static_cast<int>(rows.size());
  const int count = state.view_row_count;

  if (count > kWindowRows) console.DrawTurtle(ArrowsAt(kCategoryArrowsX));
  // Here the step back comes before the floor, which repairs it for short lists: 5 rows at
  // position 1 give 0, then 1 again. An empty list ends with last at 0 and draws no row.
  if (state.first_visible_row + kWindowRows - 1 > count) --state.first_visible_row;
  if (state.first_visible_row < 1) state.first_visible_row = 1;
  const int last = std::min(count, state.first_visible_row + kWindowRows - 1);
  for (int r = state.first_visible_row; r <= last; ++r) {
    console.WriteText(CodePage437Picture(FormatTemplate(
                          layout.screen_template, ViewRowValues(state.view, rows, r - 1, figures))),
                      true);
  }
}

// Label, number and the blanks that clear what a longer number left behind.
std::string Count(std::string_view label, int value, std::string_view tail) {
  return std::string(label) + NumberText(value) + std::string(tail);
}

void DrawDriverView(Console& console, ResultsState& state) {
  const std::vector<SeasonRow> rows = ViewRows(kDriverView, state.table, state.scoring.tie_break);
  const int count = static_cast<int>(rows.size());
  // Stepping back from the first driver gives 0 and wraps to the last; stepping past the last
  // wraps to 1. Without drivers the index ends at 0 or 1 and names nobody, hence the null pointer
  // below.
  if (state.driver_index < 1) state.driver_index = count;
  if (state.driver_index > count) state.driver_index = 1;

  const int16_t total_races = state.table.total_races;
  const int16_t total_laps = state.table.total_laps;
  WriteAt(console, 4, 27, "Total Races in Season = " + NumberText(total_races));
  // A season without drivers shows the page's headings and no driver.
  const SeasonRow* driver = count > 0 ? &rows[state.driver_index - 1] : nullptr;
  WriteAt(console, 6, 30,
          "Driver: " + (driver ? CodePage437Picture(driver->driver_name) : std::string()) +
              std::string(15, ' '));
  WriteAt(console, 8, 19, "Start  Finish");
  WriteAt(console, 9, 19, "-----  ------");
  if (driver) {
    const SeasonRow& d = *driver;
    WriteAt(console, 10, 12,
            FormatTemplate("Best:    ##      ##", {long{d.best_start}, long{d.best_finish}}));
    // A start not known counts in starts but not in the starting positions, so the two averages
    // take different divisors: positions adding up to 40 over 8 known starts of 10 average 5.0,
    // not 4.0.
    const float average_start = Average(d.start_sum, AverageDivisor(d, &SeasonRow::start_sum));
    const float average_finish = Average(d.finish_sum, d.starts);
    WriteAt(console, 11, 13, FormatTemplate("Avg:  ##.#    ##.#", {average_start, average_finish}));
    WriteAt(console, 12, 11,
            FormatTemplate("Worst:    ##      ##", {long{d.worst_start}, long{d.worst_finish}}));
    WriteAt(console, 15, 16, Count("Starts = ", d.starts, "    "));
    WriteAt(console, 16, 17, Count("Poles = ", d.poles, "    "));
    WriteAt(console, 17, 18, Count("Wins = ", d.wins, "    "));
    WriteAt(console, 18, 18, Count("DNFs = ", d.dnfs, "    "));
    WriteAt(console, 8, 45, Count("Points = ", d.points, "   "));
    // The place is the index itself, which holds only while ViewRows gives this view's rows in
    // standings order.
    WriteAt(console, 8, 63, Count("Pos =", state.driver_index, "   "));
    WriteAt(console, 10, 45, Count("BonusPoints = ", d.bonus_points, "    "));
    WriteAt(
        console, 12, 45,
        FormatTemplate("Laps Run = ##### of ##### (###.##%)",
                       {long{d.laps_run}, long{total_laps}, LapsShare(d.laps_run, total_laps)}));
    // The share is taken of the season's laps, not of the laps this driver ran.
    WriteAt(console, 14, 45,
            FormatTemplate("Laps Led = ##### (###.##%)",
                           {long{d.laps_led}, LapsShare(d.laps_led, total_laps)}));
    // Measured against the season's races, not the driver's starts: 5 top fives in 20 races are
    // 25%, even for a driver who started 10.
    WriteAt(console, 16, 45,
            FormatTemplate("Top 5's = #### (###.##%)",
                           {long{d.top5s}, Percentage(d.top5s, total_races)}));
    WriteAt(console, 18, 45,
            FormatTemplate("Top 10's = #### (###.##%)",
                           {long{d.top10s}, Percentage(d.top10s, total_races)}));
  }
}

}  // namespace

void DrawView(Console& console, ResultsState& state) {
  // There is no default case, so a new ViewKind draws nothing until it gets a case here.
  switch (ViewOf(state.view).kind) {
    case ViewKind::kStandings:
      DrawPointsView(console, state);
      break;
    case ViewKind::kCategory:
      DrawCategoryView(console, state);
      break;
    case ViewKind::kDriverPage:
      DrawDriverView(console, state);
      break;
  }
}

}  // namespace qm
