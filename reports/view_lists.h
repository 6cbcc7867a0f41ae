// The lists of the results views and report files: the standings ranked by
// season total, and the eleven category lists, one family of members that
// differ only in key, order and values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "season/league.h"
#include "season/season.h"
#include "text/format.h"

namespace qm {

// The season figures a list row's shares are taken of.
struct SeasonFigures {
  int16_t total_races = 0;
  int16_t total_laps = 0;
  int16_t bonus_awarded = 0;  // bonus given in the last race scored
  // The most bonus one driver could earn; unset: 10 per race.
  std::optional<int32_t> bonus_allowed = std::nullopt;
};

// The figures of a season table, with what its calculation found.
inline SeasonFigures FiguresOf(const SeasonTable& table, const SeasonScoring& scoring) {
  return {table.total_races, table.total_laps, scoring.bonus_awarded, scoring.bonus_allowed};
}

// Ranks the rows by SeasonTotal, highest first. Equal totals are ordered by
// the tie-break; drivers it cannot part keep their order, so for a table in
// file order they stay in order of first appearance in the season.
void RankBySeasonTotal(std::vector<SeasonRow>& rows, const TieBreakKeys& tie_break = {});

// The values of standings row `index` (from 0) of ranked rows: Pos, name,
// points, bonus, total, behind the leader, to the driver one place ahead.
std::vector<FormatValue> StandingsRowValues(std::span<const SeasonRow> ranked, size_t index);

// What a share is taken of.
// The bonus shares: of the most bonus allowed, and of the last race's
// bonus awarded in every race; a share of 0 is 0.
enum class Divisor { kStarts, kTotalRaces, kBonusAllowed, kAwardedTimesRaces, kTotalLaps };

// One value of a category row.
struct ValueField {
  enum class Kind { kName, kStat, kAverage, kShare };
  Kind kind = Kind::kName;
  int16_t SeasonRow::*stat = nullptr;  // kStat, the dividend of kAverage/kShare
  Divisor divisor = Divisor::kStarts;  // kShare
};

// The driver's name.
constexpr ValueField NameField() { return {ValueField::Kind::kName, nullptr, Divisor::kStarts}; }
// A statistic as it stands.
constexpr ValueField StatField(int16_t SeasonRow::*stat) {
  return {ValueField::Kind::kStat, stat, Divisor::kStarts};
}
// A sum over the driver's Starts.
constexpr ValueField AverageField(int16_t SeasonRow::*sum) {
  return {ValueField::Kind::kAverage, sum, Divisor::kStarts};
}
// A statistic as a percentage of `divisor`.
constexpr ValueField ShareField(int16_t SeasonRow::*stat, Divisor divisor) {
  return {ValueField::Kind::kShare, stat, divisor};
}

// A member of the category family: how a category view chooses, orders and
// values its rows.
struct CategoryMember {
  // Listed when above 0; the ranking key.
  int16_t SeasonRow::*key = nullptr;
  // True: smallest key / Starts first (the position views); false: largest
  // key first.
  bool by_average = false;
  std::array<ValueField, 4> values;
  int value_count = 0;
};

// True when the average a_sum / a_starts is strictly smaller than b_sum /
// b_starts, compared exactly as fractions.
bool AverageLess(int a_sum, int a_starts, int b_sum, int b_starts);

// The category list: the rows whose key is above 0, in their present order,
// then ranked by the member's order; equal keys keep their order.
std::vector<SeasonRow> CategoryList(std::span<const SeasonRow> rows, const CategoryMember& member);

// The values of a category row, in the order of its template.
std::vector<FormatValue> CategoryRowValues(const CategoryMember& member, const SeasonRow& row,
                                           const SeasonFigures& figures);

// Laps as a share of TotalLaps. A season in which no race winner ran a lap
// has TotalLaps 0; every share of it is 0 rather than a division by zero.
float LapsShare(int laps, int total_laps);

}  // namespace qm
