// The orders of the standings and the category lists.
#include "reports/view_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/view_table.h"

namespace qm {
namespace {

using R = SeasonRow;

// Reduces rows to their driver names, so that one vector comparison checks both the order and
// which drivers are present.
std::vector<std::string> Names(const std::vector<SeasonRow>& rows) {
  std::vector<std::string> names;
  for (const SeasonRow& row : rows) names.push_back(row.driver_name);
  return names;
}

TEST(StandingsTest, RanksByTotalKeepingTiesInFileOrderWithGaps) {
  // The totals in file order are 350, 345, 350, 0 and 340. Driver B has the most points but not
  // the highest total, so a ranking by points alone would wrongly put B first.
  std::vector<SeasonRow> rows = {
      {.driver_name = "driver A", .points = 340, .bonus_points = 10},
      {.driver_name = "driver B", .points = 345, .bonus_points = 0},
      {.driver_name = "driver C", .points = 330, .bonus_points = 20},
      {.driver_name = "driver D", .points = 0, .bonus_points = 0},
      {.driver_name = "driver E", .points = 300, .bonus_points = 40},
  };
  // Sorts in place. The values checked below are taken by index, so they depend on the vector
  // already being in ranked order.
  RankBySeasonTotal(rows);
  ASSERT_EQ(Names(rows),
            (std::vector<std::string>{"driver A", "driver C", "driver B", "driver E", "driver D"}));

  // Pos, name, points, bonus, total, behind the leader, to the driver ahead.
  const std::vector<std::vector<FormatValue>> expected = {
      {1L, "driver A", 340L, 10L, 350L, 0L, 0L}, {2L, "driver C", 330L, 20L, 350L, 0L, 0L},
      {3L, "driver B", 345L, 0L, 345L, 5L, 5L},  {4L, "driver E", 300L, 40L, 340L, 10L, 5L},
      {5L, "driver D", 0L, 0L, 0L, 350L, 340L},
  };
  // Tied drivers still get separate places: A and C both total 350 and stand 1 and 2 with gaps of
  // 0. Driver E tells the two gaps apart: 350 - 340 = 10 behind the leader, 345 - 340 = 5 to the
  // driver ahead.
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(StandingsRowValues(rows, i), expected[i]) << "row " << i + 1;
  }
}

TEST(CategoryListTest, StartPositionExampleListsByAverageWithTiesInFileOrder) {
  const std::vector<SeasonRow> rows = {
      {.driver_name = "driver A", .starts = 3, .start_sum = 18, .best_start = 1, .worst_start = 12},
      {.driver_name = "driver B", .starts = 2, .start_sum = 12, .best_start = 4, .worst_start = 8},
      {.driver_name = "driver C", .starts = 4, .start_sum = 10, .best_start = 1, .worst_start = 5},
      {.driver_name = "driver D", .starts = 1, .start_sum = 0},
  };
  // The averages are 18/3 = 6, 12/2 = 6 and 10/4 = 2.5, smallest first. Driver D has a start but a
  // start sum of 0 and is left out, instead of leading the list with an average of 0.
  const std::vector<SeasonRow> list = CategoryList(rows, CategoryOfView(2));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"driver C", "driver A", "driver B"}));
  EXPECT_EQ(CategoryRowValues(CategoryOfView(2), list[0], {}),
            (std::vector<FormatValue>{"driver C", 1L, 2.5f, 5L}));
}

// Averages are compared as exact fractions: neither the shown two decimals
// nor single precision may decide the order.
TEST(CategoryListTest, AveragesCompareExactly) {
  struct Case {
    int first_sum, first_starts, second_sum, second_starts;
    bool second_goes_first;
  };
  // The third pair differs by about 1e-9, while floats near 1 lie about 1.2e-7 apart. Whole
  // numbers settle it: 32767 * 32765 = 1073610755 is one less than 32766 * 32766 = 1073610756, so
  // the second average is the smaller.
  const Case cases[] = {
      {1, 3, 333, 1000, true},  // 0.333... against 0.333: both show 0.33
      {333, 1000, 1, 3, false}, {32766, 32765, 32767, 32766, true},  // equal in single precision
      {2, 4, 1, 2, false},  // equal averages keep file order
      {6, 2, 12, 4, false},
  };
  for (const Case& c : cases) {
    // The casts are needed because brace initialization rejects narrowing a run-time int to
    // int16_t. The largest figure used, 32767, still fits.
    const std::vector<SeasonRow> rows = {
        {.driver_name = "first",
         .starts = static_cast<int16_t>(c.first_starts),
         .finish_sum = static_cast<int16_t>(c.first_sum)},
        {.driver_name = "second",
         .starts = static_cast<int16_t>(c.second_starts),
         .finish_sum = static_cast<int16_t>(c.second_sum)},
    };
    const std::vector<SeasonRow> list = CategoryList(rows, CategoryOfView(3));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].driver_name, c.second_goes_first ? "second" : "first")
        << c.first_sum << "/" << c.first_starts << " vs " << c.second_sum << "/" << c.second_starts;
  }
}

TEST(CategoryListTest, CountViewsPutLargestFirstTiesInFileOrderAndDropZeros) {
  // DNFs rank by their number, not by their share of the starts.
  const std::vector<SeasonRow> rows = {
      {.driver_name = "two of two", .starts = 2, .dnfs = 2},
      {.driver_name = "none", .starts = 9, .dnfs = 0},
      {.driver_name = "three of ten", .starts = 10, .dnfs = 3},
      {.driver_name = "two of nine", .starts = 9, .dnfs = 2},
  };
  // By share of starts the order would be 100, 30 and 22 percent, with "two of two" first. By
  // number, 3 comes before the two drivers with 2.
  const std::vector<SeasonRow> list = CategoryList(rows, CategoryOfView(7));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"three of ten", "two of two", "two of nine"}));
  EXPECT_EQ(CategoryRowValues(CategoryOfView(7), list[1], {}),
            (std::vector<FormatValue>{"two of two", 2L, 2L, 100.0f}));
}

TEST(CategoryListTest, EveryCountViewRanksByItsOwnStatistic) {
  struct Case {
    int view;
    int16_t SeasonRow::*stat;
  };
  const Case cases[] = {{4, &R::starts},    {5, &R::poles},        {6, &R::wins},
                        {7, &R::dnfs},      {8, &R::bonus_points}, {9, &R::laps_run},
                        {10, &R::laps_led}, {11, &R::top5s},       {12, &R::top10s}};
  for (const Case& c : cases) {
    std::vector<SeasonRow> rows(3);
    rows[0].driver_name = "low";
    rows[1].driver_name = "zero";
    rows[2].driver_name = "high";
    // Every other statistic points the other way.
    for (int16_t SeasonRow::*other :
         {&R::starts, &R::start_sum, &R::poles, &R::wins, &R::top5s, &R::top10s, &R::best_start,
          &R::worst_start, &R::finish_sum, &R::best_finish, &R::worst_finish, &R::dnfs, &R::points,
          &R::bonus_points, &R::laps_run, &R::laps_led}) {
      rows[0].*other = 9;
    }
    // Must follow the loop, which has just set this statistic to 9 as well. A view reading the
    // wrong statistic would see 9 for "low" and 0 for "high".
    rows[0].*c.stat = 1;
    rows[2].*c.stat = 7;
    EXPECT_EQ(Names(CategoryList(rows, CategoryOfView(c.view))),
              (std::vector<std::string>{"high", "low"}))
        << "view " << c.view;
  }
}

}  // namespace
}  // namespace qm
