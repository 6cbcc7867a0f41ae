// The report files of Save Selected and Save All, byte for byte.
#include "reports/report_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "reports/layouts.h"
#include "tests/reports/season_fixture.h"
#include "tests/support/crlf_lines.h"
#include "tests/support/line_builder.h"

namespace qm {
namespace {

using testing::At;
using testing::CrLfLines;
using testing::DataDir;
using testing::EndsAt;
using testing::kOneDriverOfEveryFigure;
using testing::Line;
using testing::SplitCrLfLines;

// Columns count from 1 here: the heading text starts at 21, and the 47 dashes follow 16 blanks and
// so cover columns 17 to 63.
const std::string kStartsHeading = Line({{21, "Driver                    Starts    Percent"}});
const std::string kDashes16 = Line({{17, std::string(47, '-')}});

// The percent is starts over total races, so 7 of 8 gives 87.50 and 1 of 8 gives 12.50. It is
// right-aligned in six characters from column 58, which is why the two shorter figures are written
// with a leading blank.
TEST(ViewReportTest, StartsExample) {
  DataDir dir;
  DataFiles files(dir.path());
  const SeasonTable table{{{.driver_name = "driver A", .starts = 8},
                           {.driver_name = "driver B", .starts = 7},
                           {.driver_name = "driver C", .starts = 1}},
                          8,
                          1200};
  SaveViewReport(files, 4, CategoryList(table.rows, CategoryOfView(4)), {8, 1200, 15});
  EXPECT_EQ(dir.Read("STARTS.TXT"),
            CrLfLines({Line({{33, "Total Races: 8 "}}), "", kStartsHeading, kDashes16,
                       Line({{17, "driver A"}, EndsAt(50, "8"), {58, "100.00"}}),
                       Line({{17, "driver B"}, EndsAt(50, "7"), {58, " 87.50"}}),
                       Line({{17, "driver C"}, EndsAt(50, "1"), {58, " 12.50"}})}));
}

TEST(ViewReportTest, PointsExample) {
  DataDir dir;
  DataFiles files(dir.path());
  std::vector<SeasonRow> rows = {{.driver_name = "driver A", .points = 830, .bonus_points = 40},
                                 {.driver_name = "driver B", .points = 775, .bonus_points = 25},
                                 {.driver_name = "driver C", .points = 775, .bonus_points = 25}};
  RankBySeasonTotal(rows);
  SaveViewReport(files, 1, rows, {3, 600, 15});
  // Figures are right-aligned, so each is placed by the column of its last character; the name is
  // placed by its first.
  auto row = [](const char* pos, const char* name, const char* points, const char* bonus,
                const char* total, const char* behind, const char* next) {
    return Line({EndsAt(7, pos),
                 {9, name},
                 EndsAt(38, points),
                 EndsAt(46, bonus),
                 EndsAt(54, total),
                 EndsAt(62, behind),
                 EndsAt(69, next)});
  };
  // Totals are points plus bonus points: 870, 800 and 800. Driver B is 70 behind both the leader
  // and the driver above. Driver C ties with B, so it is 70 behind the leader but 0 from the next,
  // and it still gets a position of its own.
  EXPECT_EQ(
      dir.Read("POINTS.TXT"),
      CrLfLines({Line({{42, "Bonus   Total   Behind   To"}}),
                 Line({{4, "Pos        Driver             Points  Points  Points  Leader  Next"}}),
                 Line({{4, std::string(66, '-')}}),
                 row("1.", "driver A", "830", "40", "870", "0", "0"),
                 row("2.", "driver B", "775", "25", "800", "70", "70"),
                 row("3.", "driver C", "775", "25", "800", "70", "0")}));
}

// One driver through every category report: the file name, the total line
// and where each field of the row lands.
TEST(ViewReportTest, EveryCategoryReportPlacesItsTotalAndFields) {
  // One driver and one set of figures serve all the views, so the shares can be worked by hand: 1
  // pole in 4 races is 25.00, 500 of 800 laps is 62.50 and 120 of 800 is 15.00.
  const SeasonRow& driver = kOneDriverOfEveryFigure;
  const SeasonFigures figures{.total_races = 4, .total_laps = 800, .bonus_awarded = 15};
  const std::string races = Line({{33, "Total Races: 4 "}});
  struct Case {
    int view;
    const char* file;
    std::string total_line;
    std::string row;
  };
  // The columns differ between reports. Counts end at column 50 for starts, poles and wins but at
  // 51 for top 5s and top 10s, the laps-led report sits one column to the right of the laps-run
  // one, and the bonus report starts its names at 14 instead of 17.
  const Case cases[] = {
      {2, "AVSTART.TXT", races,
       Line({{17, "Jo Example"}, EndsAt(47, "1"), EndsAt(56, "2.50"), EndsAt(62, "5")})},
      {3, "AVFINISH.TXT", races,
       Line({{17, "Jo Example"}, EndsAt(47, "2"), EndsAt(56, "5.50"), EndsAt(62, "9")})},
      {4, "STARTS.TXT", races, Line({{17, "Jo Example"}, EndsAt(50, "4"), EndsAt(63, "100.00")})},
      {5, "POLES.TXT", races, Line({{17, "Jo Example"}, EndsAt(50, "1"), EndsAt(63, "25.00")})},
      {6, "WINS.TXT", races, Line({{17, "Jo Example"}, EndsAt(50, "1"), EndsAt(63, "25.00")})},
      {7, "DNFS.TXT", races,
       Line({{17, "Jo Example"}, EndsAt(45, "4"), EndsAt(52, "1"), EndsAt(63, "25.00")})},
      {8, "BPOINTS.TXT", Line({{32, "Total Races: 4 "}}),
       Line({{14, "Jo Example"}, EndsAt(43, "15"), EndsAt(56, "37.50"), EndsAt(64, "25.00")})},
      {9, "LAPS_RUN.TXT", Line({{33, "Total Laps: 800 "}}),
       Line({{17, "Jo Example"}, EndsAt(51, "500"), EndsAt(63, "62.50")})},
      {10, "LAPS_LED.TXT", Line({{34, "Total Laps: 800 "}}),
       Line({{18, "Jo Example"}, EndsAt(52, "120"), EndsAt(64, "15.00")})},
      {11, "TOP5S.TXT", races, Line({{17, "Jo Example"}, EndsAt(51, "3"), EndsAt(63, "75.00")})},
      {12, "TOP10S.TXT", races, Line({{17, "Jo Example"}, EndsAt(51, "4"), EndsAt(63, "100.00")})},
  };
  for (const Case& c : cases) {
    // Each view gets its own directory, so the file read below comes from this save.
    DataDir dir;
    const SeasonRow rows[] = {driver};
    SaveViewReport(DataFiles(dir.path()), c.view, rows, figures);
    const std::string text = dir.Read(c.file);
    ASSERT_FALSE(text.empty()) << c.file;
    // The 4 extra characters are two line ends: an empty line must follow the total line.
    EXPECT_EQ(text.substr(0, c.total_line.size() + 4), c.total_line + "\r\n\r\n") << c.file;
    // The line end in front of the row makes the match cover the whole last line, so stray
    // characters before the name fail too.
    EXPECT_TRUE(text.ends_with("\r\n" + c.row + "\r\n")) << c.file << "\n" << text;
  }
}

// The bonus report's name field covers columns 14 to 36, which is 23 characters, so the final X is
// dropped.
TEST(ViewReportTest, BonusReportCutsA24CharacterNameTo23) {
  const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWX";
  const SeasonRow rows[] = {{.driver_name = name, .starts = 1, .bonus_points = 25},
                            {.driver_name = "driver B", .starts = 1, .bonus_points = 5}};
  // The bonus report's two shares have different bases. Over 4 races the first works out at 10
  // points a race, so 25 of 40 is 62.50; the second uses bonus_awarded, so 25 of 4 * 15 = 60 is
  // 41.67.
  const SeasonFigures figures{.total_races = 4, .total_laps = 100, .bonus_awarded = 15};
  EXPECT_EQ(
      ViewReportLines(8, rows, figures),
      (std::vector<std::string>{
          Line({{32, "Total Races: 4 "}}), "", Line({{52, "Percent  of"}}),
          Line({{18, "Driver            Bonus Points  Allowed Awarded"}}),
          Line({{14, std::string(51, '-')}}),
          Line({{14, name.substr(0, 23)},
                EndsAt(43, "25"),
                EndsAt(56, "62.50"),
                EndsAt(64, "41.67")}),
          Line({{14, "driver B"}, EndsAt(43, "5"), EndsAt(56, "12.50"), EndsAt(64, "8.33")})}));
  // The wider name fields hold it whole.
  EXPECT_EQ(ViewReportLines(4, rows, figures).back().substr(16, 24),
            "driver B" + std::string(16, ' '));
  // Index 4 is the first driver's row, after the total line, the empty line, the heading and the
  // rule. Offset 16 is column 17, and the 25th character is the blank that must still separate a
  // full-length name from the figures.
  EXPECT_EQ(ViewReportLines(4, rows, figures)[4].substr(16, 25), name + " ");
}

// An empty list is no error: the total line still carries the season's 450 laps, and the file ends
// after the rule.
TEST(ViewReportTest, EmptyCategoryWritesItsHeadingsOnly) {
  DataDir dir;
  SaveViewReport(DataFiles(dir.path()), 10, {}, {3, 450, 15});
  EXPECT_EQ(dir.Read("LAPS_LED.TXT"),
            CrLfLines({Line({{34, "Total Laps: 450 "}}), "",
                       Line({{22, "Driver                   Laps Led   Percent"}}),
                       Line({{18, std::string(47, '-')}})}));
}

// Total laps are the divisor of both lap shares, so zero needs an answer of its own: the share
// prints as 0.00 while the driver's counts, 40 and 12, still appear.
TEST(ViewReportTest, LapSharesWithoutWinnerLapsAreZero) {
  const SeasonRow rows[] = {{.driver_name = "driver A", .laps_run = 40, .laps_led = 12}};
  const SeasonFigures no_laps{.total_races = 2, .total_laps = 0, .bonus_awarded = 5};
  EXPECT_EQ(ViewReportLines(9, rows, no_laps).back(),
            Line({{17, "driver A"}, EndsAt(51, "40"), EndsAt(63, "0.00")}));
  EXPECT_EQ(ViewReportLines(10, rows, no_laps).back(),
            Line({{18, "driver A"}, EndsAt(52, "12"), EndsAt(64, "0.00")}));
}

// A season that fills some categories and leaves others empty: nobody led a
// lap, nobody won from the pole, one driver never finished in the top 10.
SeasonTable SummarySeason() {
  SeasonTable table;
  table.total_races = 2;
  table.total_laps = 0;
  // With bonus points, drivers A and C both total 350 and driver B 345, although B has the most
  // points before the bonus. Standings ranked on points alone would therefore come out in another
  // order.
  table.rows = {
      {.driver_name = "driver A",
       .starts = 2,
       .start_sum = 5,
       .best_start = 2,
       .worst_start = 3,
       .finish_sum = 3,
       .best_finish = 1,
       .worst_finish = 2,
       .dnfs = 0,
       .points = 340,
       .bonus_points = 10,
       .laps_run = 0},
      {.driver_name = "driver B",
       .starts = 2,
       .start_sum = 6,
       .top5s = 1,
       .top10s = 2,
       .best_start = 1,
       .worst_start = 5,
       .finish_sum = 9,
       .best_finish = 4,
       .worst_finish = 5,
       .dnfs = 1,
       .points = 345,
       .bonus_points = 0},
      {.driver_name = "driver C",
       .starts = 1,
       .start_sum = 4,
       .poles = 1,
       .wins = 1,
       .top5s = 1,
       .top10s = 1,
       .best_start = 4,
       .worst_start = 4,
       .finish_sum = 1,
       .best_finish = 1,
       .worst_finish = 1,
       .points = 330,
       .bonus_points = 20},
  };
  return table;
}

// Splits a report into lines after checking that the last one is ended too. The check is an EXPECT
// because an ASSERT cannot be used in a function that returns a value; a failure is recorded and
// the calling test goes on.
std::vector<std::string> SplitLines(const std::string& text) {
  EXPECT_TRUE(text.empty() || text.ends_with("\r\n")) << "bytes after the last line end";
  return SplitCrLfLines(text);
}

TEST(SummaryReportTest, SectionsAreTheCategoryReportsUnderTwoEmptyLines) {
  DataDir dir;
  const SeasonTable table = SummarySeason();
  dir.WriteSeason(table);
  // The summary repeats the standings lines but must write only its own file; this marker text
  // would be lost if it saved POINTS.TXT as well.
  dir.Write("POINTS.TXT", "untouched\r\n");
  const DataFiles files(dir.path());
  SaveSummaryReport(files, {15});
  const std::vector<std::string> summary = SplitLines(dir.Read("SUMMARY.TXT"));
  EXPECT_EQ(dir.Read("POINTS.TXT"), "untouched\r\n");

  // Section 1: the one "Total Races:" line, an empty line, then POINTS.TXT.
  std::vector<SeasonRow> ranked = table.rows;
  // A copy is ranked, because the category lists below are taken from the rows in the season's own
  // order.
  RankBySeasonTotal(ranked);
  std::vector<std::string> expected = {Line({{33, "Total Races: 2 "}}), ""};
  for (const std::string& line : ViewReportLines(1, ranked, {2, 0, 15})) expected.push_back(line);
  // Sections 2 to 12: the category report with its total line replaced by an
  // empty line.
  for (int view = 2; view <= 12; ++view) {
    const std::vector<std::string> report =
        ViewReportLines(view, CategoryList(table.rows, CategoryOfView(view)), {2, 0, 15});
    // The pushed empty line stands in for the total line at report[0]. The report's own empty line
    // follows from report[1], so each section from 2 on begins with two empty lines.
    expected.push_back("");
    expected.insert(expected.end(), report.begin() + 1, report.end());
  }
  EXPECT_EQ(summary, expected);

  // The empty Laps Run and Laps Led sections hold their headings only.
  for (const auto& [heading, dashes] : {std::pair{lines::kLapsRunHeading, lines::kCategoryRule},
                                        {lines::kLapsLedHeading, lines::kLapsLedRule}}) {
    // An empty line straight after the rule already belongs to the next section, so no driver row
    // lies between. The assertion has to come before the iterator is read, since a heading that is
    // not found leaves it at the end.
    const auto at = std::find(summary.begin(), summary.end(), std::string(heading));
    ASSERT_NE(at, summary.end()) << heading;
    EXPECT_EQ(*(at + 1), dashes);
    EXPECT_EQ(*(at + 2), "");
  }
  // The file ends with the last Top 10's row: driver C's one, behind driver
  // B's two.
  EXPECT_EQ(summary.back().substr(16, 8), "driver C");
  auto lines_holding = [&](const char* text) {
    return std::count_if(summary.begin(), summary.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  // Section 1 alone keeps a total line. The laps-run and laps-led reports have a "Total Laps:"
  // line when saved by themselves, but here it is replaced like the others.
  EXPECT_EQ(lines_holding("Total Races:"), 1);
  EXPECT_EQ(lines_holding("Total Laps:"), 0);
}

// With no drivers the summary comes to 5 + 22 + 16 + 9 = 52 lines. The three sections with 3
// heading lines are average start, average finish and bonus points, which have a line above their
// column headings.
TEST(SummaryReportTest, EmptySeasonWritesEveryHeading) {
  DataDir dir;
  SeasonTable table;
  table.total_races = 1;
  dir.WriteSeason(table);
  SaveSummaryReport(DataFiles(dir.path()), {5});
  const std::vector<std::string> summary = SplitLines(dir.Read("SUMMARY.TXT"));
  // 5 lines of standings headings, then per section two empty lines and 2
  // or 3 heading lines.
  EXPECT_EQ(summary.size(), 5u + 11 * 2 + 8 * 2 + 3 * 3);
  EXPECT_EQ(summary.back(), lines::kCategoryRule);
}

}  // namespace
}  // namespace qm
