// The thirteen views of the results screen, one row each: the tab caption,
// the report file, the heading and row layout and the list member. The
// results screen, the report files and every export read this one table, and
// a view's rows come from ViewRows alone.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "reports/layouts.h"
#include "reports/view_lists.h"
#include "season/season.h"
#include "text/format.h"

namespace qm {

// The view ids, from 1 in the order of the tabs.
constexpr int kPointsView = 1;
constexpr int kStartPositionView = 2;
constexpr int kFinishPositionView = 3;
constexpr int kStartsView = 4;
constexpr int kPolesView = 5;
constexpr int kWinsView = 6;
constexpr int kDnfsView = 7;
constexpr int kBonusPointsView = 8;
constexpr int kLapsRunView = 9;
constexpr int kLapsLedView = 10;
constexpr int kTop5sView = 11;
constexpr int kTop10sView = 12;
constexpr int kDriverView = 13;
constexpr int kViewCount = 13;

// How a view's rows are chosen and drawn.
enum class ViewKind {
  kStandings,   // every driver ranked by season total
  kCategory,    // the rows its category member lists
  kDriverPage,  // one driver of the standings at a time; no report
};

struct ViewDefinition {
  int view = 0;
  std::string_view caption;  // on its tab
  ViewKind kind = ViewKind::kStandings;
  std::string_view report_file;  // empty: the view has no report
  ViewLayout layout;             // every view with a report
  CategoryMember member;         // kCategory only
  // kCategory: the view's name in the exports ("average_start") and those of
  // the member's values after the driver's name, in the same order.
  std::string_view key;
  std::array<std::string_view, 3> value_keys;

  bool HasReport() const { return !report_file.empty(); }
};

namespace view_table_detail {

using namespace lines;
using namespace templates;
using R = SeasonRow;

constexpr ViewDefinition Category(int view, std::string_view caption, std::string_view report_file,
                                  ViewLayout layout, CategoryMember member, std::string_view key,
                                  std::array<std::string_view, 3> value_keys) {
  return {view, caption, ViewKind::kCategory, report_file, layout, member, key, value_keys};
}

// A count view: the statistic and its share of the season's races.
constexpr CategoryMember CountOfRaces(int16_t SeasonRow::*stat) {
  return {stat, false, {NameField(), StatField(stat), ShareField(stat, Divisor::kTotalRaces)}, 3};
}
// A count view: the laps and their share of the season's laps.
constexpr CategoryMember CountOfLaps(int16_t SeasonRow::*stat) {
  return {stat, false, {NameField(), StatField(stat), ShareField(stat, Divisor::kTotalLaps)}, 3};
}
// A position view: best, average and worst, smallest average first.
constexpr CategoryMember Positions(int16_t SeasonRow::*sum, int16_t SeasonRow::*best,
                                   int16_t SeasonRow::*worst) {
  return {sum, true, {NameField(), StatField(best), AverageField(sum), StatField(worst)}, 4};
}

// A category layout of two heading lines on screen rows 5 and 6 after the
// "Total ...:" line.
constexpr ViewLayout TwoHeadings(std::string_view total_line, TotalKind total_kind,
                                 std::string_view heading, std::string_view rule,
                                 std::string_view row) {
  return {total_line, total_kind, {{{heading, 5}, {rule, 6}}}, 2, row, row, 0};
}
// A position layout: the report's title line, then the columns and the rule.
constexpr ViewLayout PositionLayout(std::string_view title) {
  return {kTotalRacesLine,
          TotalKind::kRaces,
          {{{title, 0}, {kBestAvgWorstHeading, 5}, {kCategoryRule, 6}}},
          3,
          kPositionRow,
          kPositionRow,
          0};
}

inline constexpr std::array<ViewDefinition, kViewCount> kViews = {{
    {kPointsView,
     "Points",
     ViewKind::kStandings,
     "POINTS.TXT",
     {{},
      TotalKind::kRaces,
      {{{kPointsHeadingTop, 4}, {kPointsHeadingColumns, 5}, {kPointsRule, 6}}},
      3,
      kPointsRow,
      kPointsScreenRow,
      2},
     {},
     {},
     {}},
    Category(kStartPositionView, "Start  Pos", "AVSTART.TXT", PositionLayout(kStartPositionTitle),
             Positions(&R::start_sum, &R::best_start, &R::worst_start), "average_start",
             {"best", "average", "worst"}),
    Category(kFinishPositionView, "Finish Pos", "AVFINISH.TXT",
             PositionLayout(kFinishPositionTitle),
             Positions(&R::finish_sum, &R::best_finish, &R::worst_finish), "average_finish",
             {"best", "average", "worst"}),
    Category(
        kStartsView, "Starts", "STARTS.TXT",
        TwoHeadings(kTotalRacesLine, TotalKind::kRaces, kStartsHeading, kCategoryRule, kStartsRow),
        CountOfRaces(&R::starts), "starts", {"starts", "percent"}),
    Category(
        kPolesView, "Poles", "POLES.TXT",
        TwoHeadings(kTotalRacesLine, TotalKind::kRaces, kPolesHeading, kCategoryRule, kStartsRow),
        CountOfRaces(&R::poles), "poles", {"poles", "percent"}),
    Category(kWinsView, "Wins", "WINS.TXT",
             TwoHeadings(kTotalRacesLine, TotalKind::kRaces, kWinsHeading, kCategoryRule, kWinsRow),
             CountOfRaces(&R::wins), "wins", {"wins", "percent"}),
    Category(kDnfsView, "DNFs", "DNFS.TXT",
             TwoHeadings(kTotalRacesLine, TotalKind::kRaces, kDnfsHeading, kCategoryRule, kDnfsRow),
             {&R::dnfs,
              false,
              {NameField(), StatField(&R::starts), StatField(&R::dnfs),
               ShareField(&R::dnfs, Divisor::kStarts)},
              4},
             "dnfs", {"starts", "dnfs", "percent"}),
    Category(kBonusPointsView, "Bonus Points", "BPOINTS.TXT",
             {kBonusTotalRacesLine,
              TotalKind::kRaces,
              {{{kBonusHeadingTop, 4}, {kBonusHeadingColumns, 5}, {kBonusRule, 6}}},
              3,
              kBonusRow,
              kBonusRow,
              0},
             {&R::bonus_points,
              false,
              {NameField(), StatField(&R::bonus_points),
               ShareField(&R::bonus_points, Divisor::kBonusAllowed),
               ShareField(&R::bonus_points, Divisor::kAwardedTimesRaces)},
              4},
             "bonus_points", {"bonus_points", "percent_allowed", "percent_awarded"}),
    Category(kLapsRunView, "Laps Run", "LAPS_RUN.TXT",
             TwoHeadings(kLapsRunTotalLine, TotalKind::kLaps, kLapsRunHeading, kCategoryRule,
                         kLapsRunRow),
             CountOfLaps(&R::laps_run), "laps_run", {"laps_run", "percent"}),
    // The screen writes the Laps Led headings 1 column left of the report.
    Category(kLapsLedView, "Laps Led", "LAPS_LED.TXT",
             {kLapsLedTotalLine,
              TotalKind::kLaps,
              {{{kLapsLedHeading, 5}, {kLapsLedRule, 6}}},
              2,
              kLapsLedRow,
              kLapsLedScreenRow,
              -1},
             CountOfLaps(&R::laps_led), "laps_led", {"laps_led", "percent"}),
    Category(kTop5sView, "Top  5's", "TOP5S.TXT",
             TwoHeadings(kTotalRacesLine, TotalKind::kRaces, kTop5sHeading, kCategoryRule,
                         kTopFinishesRow),
             CountOfRaces(&R::top5s), "top5s", {"top5s", "percent"}),
    Category(kTop10sView, "Top 10's", "TOP10S.TXT",
             TwoHeadings(kTotalRacesLine, TotalKind::kRaces, kTop10sHeading, kCategoryRule,
                         kTopFinishesRow),
             CountOfRaces(&R::top10s), "top10s", {"top10s", "percent"}),
    {kDriverView, "Driver", ViewKind::kDriverPage, {}, {}, {}, {}, {}},
}};

// Every row stands at its id, has a caption, and holds what its kind needs.
constexpr bool WellFormed(const ViewDefinition& v, size_t index) {
  const bool has_report = !v.report_file.empty();
  const bool layout_fits = v.layout.heading_count <= static_cast<int>(v.layout.headings.size()) &&
                           !v.layout.report_template.empty() && !v.layout.screen_template.empty();
  const bool member_fits = v.member.key != nullptr && v.member.value_count > 0 &&
                           v.member.value_count <= static_cast<int>(v.member.values.size());
  // A key for every value after the name, and none beyond them.
  const auto keys_fit = [&] {
    for (size_t i = 0; i < v.value_keys.size(); ++i) {
      if (v.value_keys[i].empty() != (static_cast<int>(i) + 1 >= v.member.value_count)) {
        return false;
      }
    }
    return !v.key.empty();
  };
  if (v.view != static_cast<int>(index) + 1 || v.caption.empty()) return false;
  switch (v.kind) {
    case ViewKind::kStandings:
      return has_report && layout_fits;
    case ViewKind::kCategory:
      return has_report && layout_fits && member_fits && keys_fit();
    case ViewKind::kDriverPage:
      return !has_report;
  }
  return false;
}

constexpr bool AllWellFormed() {
  for (size_t i = 0; i < kViews.size(); ++i) {
    if (!WellFormed(kViews[i], i)) return false;
  }
  return true;
}

}  // namespace view_table_detail

static_assert(view_table_detail::kViews.size() == kViewCount);
static_assert(view_table_detail::AllWellFormed(), "a view row is out of place or incomplete");
static_assert(view_table_detail::kViews[kPointsView - 1].kind == ViewKind::kStandings);
static_assert(view_table_detail::kViews[kDriverView - 1].kind == ViewKind::kDriverPage);

// The views in the order of their ids.
constexpr std::span<const ViewDefinition, kViewCount> AllViews() {
  return view_table_detail::kViews;
}

// View 1..kViewCount; any other id is a RunError (kIllegalFunctionCall).
const ViewDefinition& ViewOf(int view);
// The layout of a view with a report; any other is a RunError.
const ViewLayout& LayoutOfView(int view);
// The member of a category view; any other is a RunError.
const CategoryMember& CategoryOfView(int view);

// The rows of a view, computed from the season table in file order: the
// standings and the driver page rank every driver by season total, a category
// view lists its member's rows. The same rows whether they are drawn, saved
// or exported.
std::vector<SeasonRow> ViewRows(int view, const SeasonTable& table,
                                const TieBreakKeys& tie_break = {});

// The values of row `index` (from 0) of a view's rows, in the order of its
// row template (views with a report).
std::vector<FormatValue> ViewRowValues(int view, std::span<const SeasonRow> rows, size_t index,
                                       const SeasonFigures& figures);

}  // namespace qm
