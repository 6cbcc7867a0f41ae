// What the thirteen views of the results screen show: headings, rows in
// order, captions, the sunken tab and the arrows.
#include <gtest/gtest.h>

#include "tests/results/results_run.h"
#include "tests/support/line_builder.h"

namespace qm {
namespace {

using testing::Drivers;
using testing::EndsAt;
using testing::Line;
using testing::ResultsRun;
using testing::Tab;

// The top edge of a tab image: colour 7 raised, colour 1 sunken.
uint8_t TabTopEdge(const Display& display, int view) {
  // Picks a pixel on the top edge from the view number, with five tabs to a row. View 13 is index
  // 12, column 2 of row 2: x = 25 + 240 + 100 = 365, y = 294 + 28 = 322.
  return display.Pixel(25 + 120 * ((view - 1) % 5) + 100, 294 + 14 * ((view - 1) / 5));
}

TEST(ResultsViews, StandingsRankByTotalWithTiesInFileOrder) {
  // The totals are 350, 345, 350 and 0, so driver C passes driver B on bonus points and ties with
  // A, who comes first in the file.
  const SeasonTable table{
      {{.driver_name = "driver A", .starts = 1, .points = 340, .bonus_points = 10},
       {.driver_name = "driver B", .starts = 1, .points = 345, .bonus_points = 0},
       {.driver_name = "driver C", .starts = 1, .points = 330, .bonus_points = 20},
       {.driver_name = "driver D", .starts = 1}},
      4,
      800};
  ResultsRun run(table);
  EXPECT_FALSE(run.Run(""));
  // Numbers are placed by the column of their last character and names by that of their first, so
  // a value that gains a digit grows to the left.
  auto row = [](const char* pos, const char* name, const char* points, const char* bonus,
                const char* total, const char* behind, const char* next) {
    return Line({EndsAt(9, pos),
                 {11, name},
                 EndsAt(40, points),
                 EndsAt(48, bonus),
                 EndsAt(56, total),
                 EndsAt(64, behind),
                 EndsAt(71, next)});
  };
  // Holds one entry for each of the 25 text rows, blank ones included, so stray text anywhere on
  // the screen fails the test. Screen row r is entry r - 1.
  const std::vector<std::string> expected = {
      "",
      Line({{30, "Season Point Summary"}}),
      "",
      Line({{44, "Bonus   Total   Behind   To"}}),
      Line({{6, "Pos        Driver             Points  Points  Points  Leader  Next"}}),
      Line({{6, std::string(66, '-')}}),
      row("1.", "driver A", "340", "10", "350", "0", "0"),
      row("2.", "driver C", "330", "20", "350", "0", "0"),
      row("3.", "driver B", "345", "0", "345", "5", "5"),
      row("4.", "driver D", "0", "0", "0", "350", "345"),
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      Line({{26, "Save Selected"}, {44, "Save All"}}),
      "",
      Line({{8, "Points"}, {21, "Start  Pos"}, {36, "Finish Pos"}, {53, "Starts"}, {68, "Poles"}}),
      Line({{9, "Wins"}, {24, "DNFs"}, {35, "Bonus Points"}, {52, "Laps Run"}, {67, "Laps Led"}}),
      Line({{7, "Top  5's"}, {22, "Top 10's"}, {38, "Driver"}, {51, "New  Files"}, {69, "Exit"}}),
      "",
  };
  for (int r = 1; r <= kTextRows; ++r) EXPECT_EQ(run.Row(r), expected[r - 1]) << "row " << r;

  EXPECT_EQ(TabTopEdge(run.display(), 1), 1);
  // Exactly one tab may look pressed, so the other twelve are checked as well as the one shown.
  for (int view = 2; view <= 13; ++view) EXPECT_EQ(TabTopEdge(run.display(), view), 7) << view;
  // Four drivers: no arrows.
  EXPECT_EQ(run.display().Pixel(testing::kPointsArrowX, testing::kUpArrowBodyY), 0);
  EXPECT_EQ(run.display().Pixel(testing::kPointsArrowX, testing::kDownArrowBodyY), 0);
}

// One driver through every category view: the headings of rows 4 to 6 and
// where each value of the row lands.
TEST(ResultsViews, EveryCategoryViewPlacesItsHeadingsAndFields) {
  // Because the figures differ from one another, a value taken from the wrong field would usually
  // show. The season's 4 races and 800 laps are the bases of the percentages.
  const SeasonTable table{{testing::kOneDriverOfEveryFigure}, 4, 800};
  const std::string races = Line({{33, "Total Races: 4"}});
  const std::string dashes = Line({{17, std::string(47, '-')}});
  const std::string name = "Jo Example";
  struct Case {
    int view;
    std::string row4, row5, row6, row7;
  };
  // The averages are 10/4 = 2.50 for starts and 22/4 = 5.50 for finishes. One pole or win in 4
  // races is 25.00 percent, three top fives are 75.00, 500 of 800 laps are 62.50 and 120 of 800
  // are 15.00. View 8 has a wider table, so its dashes and names begin at column 14 instead of 17.
  const Case cases[] = {
      {2, races, Line({{21, "Driver                  Best    Avg   Worst"}}), dashes,
       Line({{17, name}, EndsAt(47, "1"), EndsAt(56, "2.50"), EndsAt(62, "5")})},
      {3, races, Line({{21, "Driver                  Best    Avg   Worst"}}), dashes,
       Line({{17, name}, EndsAt(47, "2"), EndsAt(56, "5.50"), EndsAt(62, "9")})},
      {4, races, Line({{21, "Driver                    Starts    Percent"}}), dashes,
       Line({{17, name}, EndsAt(50, "4"), EndsAt(63, "100.00")})},
      {5, races, Line({{21, "Driver                    Poles     Percent"}}), dashes,
       Line({{17, name}, EndsAt(50, "1"), EndsAt(63, "25.00")})},
      {6, races, Line({{21, "Driver                     Wins     Percent"}}), dashes,
       Line({{17, name}, EndsAt(50, "1"), EndsAt(63, "25.00")})},
      {7, races, Line({{21, "Driver               Starts  DNFs   Percent"}}), dashes,
       Line({{17, name}, EndsAt(45, "4"), EndsAt(52, "1"), EndsAt(63, "25.00")})},
      {8, Line({{32, "Total Races: 4"}, {52, "Percent  of"}}),
       Line({{18, "Driver            Bonus Points  Allowed Awarded"}}),
       Line({{14, std::string(51, '-')}}),
       Line({{14, name}, EndsAt(43, "15"), EndsAt(56, "37.50"), EndsAt(64, "25.00")})},
      {9, Line({{33, "Total Laps: 800"}}),
       Line({{21, "Driver                   Laps Run   Percent"}}), dashes,
       Line({{17, name}, EndsAt(51, "500"), EndsAt(63, "62.50")})},
      {10, Line({{33, "Total Laps: 800"}}),
       Line({{21, "Driver                   Laps Led   Percent"}}), dashes,
       Line({{17, name}, EndsAt(52, "120"), EndsAt(63, "15.00")})},
      {11, races, Line({{21, "Driver                    Top 5's   Percent"}}), dashes,
       Line({{17, name}, EndsAt(51, "3"), EndsAt(63, "75.00")})},
      {12, races, Line({{21, "Driver                   Top 10's   Percent"}}), dashes,
       Line({{17, name}, EndsAt(51, "4"), EndsAt(63, "100.00")})},
  };
  for (const Case& c : cases) {
    ResultsRun run(table);
    EXPECT_FALSE(run.Run(Tab(c.view)));
    EXPECT_EQ(run.Row(4), c.row4) << "view " << c.view;
    EXPECT_EQ(run.Row(5), c.row5) << "view " << c.view;
    EXPECT_EQ(run.Row(6), c.row6) << "view " << c.view;
    EXPECT_EQ(run.Row(7), c.row7) << "view " << c.view;
    // With one driver the list ends at row 7; text in row 8 would mean a second row or remains of
    // another view.
    EXPECT_EQ(run.Row(8), "") << "view " << c.view;
    EXPECT_EQ(run.Row(20), Line({{26, "Save Selected"}, {44, "Save All"}})) << "view " << c.view;
    EXPECT_EQ(TabTopEdge(run.display(), c.view), 1) << "view " << c.view;
    // Tab 1 was sunken when the screen opened, so this checks that it is raised again once another
    // view is chosen.
    EXPECT_EQ(TabTopEdge(run.display(), 1), 7) << "view " << c.view;
  }
}

TEST(ResultsViews, CategoryListsOrderTheirDriversAndDropZeros) {
  // Wins 0, 2, 1, 2 and start averages 6.00, 6.00, 2.50 (A before B: a tie)
  // and none (D has no start sum).
  const SeasonTable table{{{.driver_name = "driver A",
                            .starts = 3,
                            .start_sum = 18,
                            .best_start = 1,
                            .worst_start = 12},
                           {.driver_name = "driver B",
                            .starts = 2,
                            .start_sum = 12,
                            .wins = 2,
                            .best_start = 4,
                            .worst_start = 8},
                           {.driver_name = "driver C",
                            .starts = 4,
                            .start_sum = 10,
                            .wins = 1,
                            .best_start = 1,
                            .worst_start = 5},
                           {.driver_name = "driver D", .starts = 1, .wins = 2}},
                          4,
                          800};
  // Collects the names from row 7 down to the first blank row, at most the twelve rows of the
  // window. Position 16 is screen column 17, and these names are eight characters long.
  auto names = [](const ResultsRun& run) {
    std::vector<std::string> shown;
    for (int r = 7; r <= 18 && !run.Row(r).empty(); ++r) shown.push_back(run.Row(r).substr(16, 8));
    return shown;
  };
  ResultsRun wins(table);
  EXPECT_FALSE(wins.Run(Tab(6)));
  // B and D tie at two wins and keep their file order. Driver A has none and is left out.
  EXPECT_EQ(names(wins), (std::vector<std::string>{"driver B", "driver D", "driver C"}));

  ResultsRun starts(table);
  EXPECT_FALSE(starts.Run(Tab(2)));
  EXPECT_EQ(names(starts), (std::vector<std::string>{"driver C", "driver A", "driver B"}));
  EXPECT_EQ(starts.Row(7),
            Line({{17, "driver C"}, EndsAt(47, "1"), EndsAt(56, "2.50"), EndsAt(62, "5")}));
}

TEST(ResultsViews, DriverPageStepsThroughTheStandingsAndWrapsAround) {
  // The totals are 7, 10020 and 3, so the leader is the second driver in the file. A page that
  // followed the file order would open on the wrong one.
  const SeasonTable table{{{.driver_name = "Jo Example", .starts = 1, .points = 7},
                           {.driver_name = "Alexander Longname-Smith",
                            .starts = 3,
                            .start_sum = 20,
                            .poles = 1,
                            .wins = 1,
                            .top5s = 3,
                            .top10s = 4,
                            .best_start = 2,
                            .worst_start = 12,
                            .finish_sum = 9,
                            .best_finish = 1,
                            .worst_finish = 5,
                            .dnfs = 0,
                            .points = 10000,
                            .bonus_points = 20,
                            .laps_run = 500,
                            .laps_led = 120},
                           {.driver_name = "Third", .starts = 2, .points = 3}},
                          4,
                          800};
  ResultsRun run(table);
  // The place of Save Selected and Save All (outside Previous and Next) does
  // nothing on this view.
  const std::string script = Tab(13) + run.Snap("leader") + testing::ClickAt(200, 270) +
                             testing::ClickAt(420, 270) + testing::kNextDriver +
                             run.Snap("second") + testing::kNextDriver + testing::kNextDriver +
                             run.Snap("wrapped") + testing::kPreviousDriver;
  EXPECT_FALSE(run.Run(script));

  // This page shows averages with one decimal: 20/3 gives 6.7 and 9/3 gives 3.0. The top five
  // share is 3 of the season's 4 races, 75 percent; measured against the driver's 3 starts it
  // would be 100.
  const std::vector<std::pair<int, std::string>> leader = {
      {4, Line({{27, "Total Races in Season =  4"}})},
      {5, ""},
      {6, Line({{30, "Driver: Alexander Longname-Smith"}})},
      {7, ""},
      {8, Line({{19, "Start  Finish"}, {45, "Points =  10000"}, {63, "Pos = 1"}})},
      {9, Line({{19, "-----  ------"}})},
      {10, Line({{12, "Best:     2       1"}, {45, "BonusPoints =  20"}})},
      {11, Line({{13, "Avg:   6.7     3.0"}})},
      {12, Line({{11, "Worst:    12       5"}, {45, "Laps Run =   500 of   800 ( 62.50%)"}})},
      {13, ""},
      {14, Line({{45, "Laps Led =   120 ( 15.00%)"}})},
      {15, Line({{16, "Starts =  3"}})},
      {16, Line({{17, "Poles =  1"}, {45, "Top 5's =    3 ( 75.00%)"}})},
      {17, Line({{18, "Wins =  1"}})},
      {18, Line({{18, "DNFs =  0"}, {45, "Top 10's =    4 (100.00%)"}})},
      {19, ""},
      {20, Line({{31, "Previous"}, {45, "Next"}})},
  };
  for (const auto& [row, text] : leader) EXPECT_EQ(run.SnapRow("leader", row), text) << row;
  // Confirms that the clicks at the save buttons' places wrote nothing; the rows above could not
  // show that.
  EXPECT_FALSE(run.files().Exists("POINTS.TXT"));
  EXPECT_FALSE(run.files().Exists("SUMMARY.TXT"));

  // The blanks after each value clear what the longer values left behind.
  EXPECT_EQ(run.SnapRow("second", 6), Line({{30, "Driver: Jo Example"}}));
  EXPECT_EQ(run.SnapRow("second", 8),
            Line({{19, "Start  Finish"}, {45, "Points =  7"}, {63, "Pos = 2"}}));
  // Jo Example has no start or finish figures, and the page prints 0 for them instead of leaving
  // the cells empty.
  EXPECT_EQ(run.SnapRow("second", 10),
            Line({{12, "Best:     0       0"}, {45, "BonusPoints =  0"}}));
  // Next on the last driver shows the leader; Previous on the leader the last.
  EXPECT_EQ(run.SnapRow("wrapped", 6), run.SnapRow("leader", 6));
  EXPECT_EQ(run.SnapRow("wrapped", 8), run.SnapRow("leader", 8));
  // Fifteen blanks clear only fifteen cells of the 24-character name before.
  EXPECT_EQ(run.Row(6), Line({{30, "Driver: Third"}, {58, "mith"}}));
  EXPECT_EQ(run.Row(8), Line({{19, "Start  Finish"}, {45, "Points =  3"}, {63, "Pos = 3"}}));
}

// With a single driver, the first place is also the last, so Next and Previous both wrap to the
// same page.
TEST(ResultsViews, OneDriverSeasonStepsToItself) {
  ResultsRun run(Drivers(1, [](int, SeasonRow& row) { row.points = 5; }));
  // The snapshot keeps the page after Next; the final screen shows it after Previous, so both
  // directions are checked in one run.
  EXPECT_FALSE(
      run.Run(Tab(13) + testing::kNextDriver + run.Snap("next") + testing::kPreviousDriver));
  EXPECT_EQ(run.SnapRow("next", 6), Line({{30, "Driver: driver 01"}}));
  EXPECT_EQ(run.Row(6), Line({{30, "Driver: driver 01"}}));
  EXPECT_EQ(run.Row(8), Line({{19, "Start  Finish"}, {45, "Points =  5"}, {63, "Pos = 1"}}));
}

// A season in which no race winner ran a lap: every laps share is 0.00.
TEST(ResultsViews, LapSharesWithoutWinnerLapsAreZero) {
  // The last two arguments set 2 races and 0 laps. The driver still has 40 laps run and 12 led, so
  // the row stays in both lists and its share has to be formed with a base of 0.
  const SeasonTable table = Drivers(
      1, [](int, SeasonRow& row) { row.laps_run = 40, row.laps_led = 12; }, 2, 0);
  ResultsRun laps_run(table);
  EXPECT_FALSE(laps_run.Run(Tab(9)));
  EXPECT_EQ(laps_run.Row(7), Line({{17, "driver 01"}, EndsAt(51, "40"), EndsAt(63, "0.00")}));
  ResultsRun laps_led(table);
  EXPECT_FALSE(laps_led.Run(Tab(10)));
  EXPECT_EQ(laps_led.Row(7), Line({{17, "driver 01"}, EndsAt(52, "12"), EndsAt(63, "0.00")}));
  ResultsRun driver(table);
  EXPECT_FALSE(driver.Run(Tab(13)));
  // Cuts away the first 44 columns, which hold the left half of the page, and compares the text
  // from column 45 on.
  EXPECT_EQ(driver.Row(12).substr(44), "Laps Run =    40 of     0 (  0.00%)");
  EXPECT_EQ(driver.Row(14).substr(44), "Laps Led =    12 (  0.00%)");
}

// Races without driver rows: every view shows its headings and no row.
TEST(ResultsViews, SeasonWithoutDriversShowsHeadingsOnly) {
  // The table has no rows. Two races are set so that the heading of the Driver page has a number
  // to show.
  SeasonTable table;
  table.total_races = 2;
  ResultsRun run(table);
  std::string script;
  // Each snapshot is taken before the next tab is clicked, so it shows the view before: "view1" is
  // the opening screen and "view12" is taken just before the Driver view opens. That last view
  // needs no snapshot, as it is still on the screen when the run ends.
  for (int view = 2; view <= 13; ++view)
    script += run.Snap("view" + std::to_string(view - 1)) + Tab(view);
  EXPECT_FALSE(run.Run(script));
  for (int view = 1; view <= 12; ++view) {
    const std::string snap = "view" + std::to_string(view);
    // Row 6 holds the last heading line and row 7 would hold the first driver, so together they
    // show headings without a list.
    EXPECT_NE(run.SnapRow(snap, 6), "") << view;
    EXPECT_EQ(run.SnapRow(snap, 7), "") << view;
  }
  EXPECT_EQ(run.Row(4), Line({{27, "Total Races in Season =  2"}}));
  // The label stands without a name, since there is no leader to show; its trailing blank is
  // trimmed off.
  EXPECT_EQ(run.Row(6), Line({{30, "Driver:"}}));
  EXPECT_EQ(run.Row(8), Line({{19, "Start  Finish"}}));
  // The labels for best, average and worst go with a driver's figures, so without a driver this
  // row stays blank, while the Previous and Next captions are still drawn.
  EXPECT_EQ(run.Row(10), "");
  EXPECT_EQ(run.Row(20), Line({{31, "Previous"}, {45, "Next"}}));
}

}  // namespace
}  // namespace qm
