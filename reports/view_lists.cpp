/*
 * Orders season rows for the standings and the category lists, and turns a row into the values its
 * line shows. The standings values compare a row with the leader and the row above it, so the rows
 * must be ranked first; a category row needs only its own statistics and the season figures. Which
 * statistic a category filters, sorts and shows comes from its CategoryMember through member
 * pointers.
 */
#include "reports/view_lists.h"

#include <algorithm>
#include <cstdlib>

#include "base/run_error.h"

namespace qm {

namespace {

using Kind = ValueField::Kind;

// Rules may allow no bonus at all, or leave the last race without any.
float BonusShare(long bonus, long divisor) {
  return divisor == 0 ? 0.0f : Percentage(bonus, divisor);
}

float ShareOf(const SeasonRow& row, const ValueField& field, const SeasonFigures& figures) {
  const int16_t value = row.*field.stat;
  switch (field.divisor) {
    case Divisor::kStarts:
      return Percentage(value, row.starts);
    case Divisor::kTotalRaces:
      return Percentage(value, figures.total_races);
    case Divisor::kBonusAllowed:
      // Without a set allowance, ten bonus points count for each race: 12 races allow 120.
      return BonusShare(value, figures.bonus_allowed.value_or(10 * figures.total_races));
    case Divisor::kAwardedTimesRaces:
      return BonusShare(value, static_cast<long>(figures.bonus_awarded) * figures.total_races);
    case Divisor::kTotalLaps:
      return LapsShare(value, figures.total_laps);
  }
  throw RunError(kIllegalFunctionCall);
}

}  // namespace

void RankBySeasonTotal(std::vector<SeasonRow>& rows, const TieBreakKeys& tie_break) {
  std::stable_sort(rows.begin(), rows.end(), [&](const SeasonRow& a, const SeasonRow& b) {
    // The tie break decides only between equal totals; rows it cannot separate keep their earlier
    // order.
    if (a.SeasonTotal() != b.SeasonTotal()) return a.SeasonTotal() > b.SeasonTotal();
    return tie_break.Before(a, b);
  });
}

std::vector<FormatValue> StandingsRowValues(std::span<const SeasonRow> ranked, size_t index) {
  const SeasonRow& row = ranked[index];
  const int total = row.SeasonTotal();
  // The leader counts as his own predecessor, so row 1 is 0 to the next.
  const int ahead = ranked[index == 0 ? 0 : index - 1].SeasonTotal();
  // With totals of 100, 90 and 85, the third row ends in 15 behind the leader and 5 to the next.
  return {static_cast<long>(index + 1),
          row.driver_name,
          static_cast<long>(row.points),
          static_cast<long>(row.bonus_points),
          static_cast<long>(total),
          static_cast<long>(ranked[0].SeasonTotal() - total),
          static_cast<long>(std::abs(ahead - total))};
}

bool AverageLess(int a_sum, int a_starts, int b_sum, int b_starts) {
  // Fractions with a positive denominator; a zero denominator sorts last
  // (its average cannot be formed, and writing it reports the division).
  if (a_starts < 0) a_sum = -a_sum, a_starts = -a_starts;
  if (b_starts < 0) b_sum = -b_sum, b_starts = -b_starts;
  // Two zero denominators compare as equal, which keeps this a strict ordering as the sort
  // requires.
  if (a_starts == 0 || b_starts == 0) return a_starts != 0 && b_starts == 0;
  // Cross-multiplying avoids rounding: 7/2 against 11/3 becomes 21 < 22. The 64-bit product keeps
  // large sums from overflowing.
  return static_cast<int64_t>(a_sum) * b_starts < static_cast<int64_t>(b_sum) * a_starts;
}

std::vector<SeasonRow> CategoryList(std::span<const SeasonRow> rows, const CategoryMember& member) {
  std::vector<SeasonRow> list;
  for (const SeasonRow& row : rows) {
    // A driver with zero or less in the key statistic does not enter the list.
    if (row.*member.key > 0) list.push_back(row);
  }
  if (member.by_average) {
    std::stable_sort(list.begin(), list.end(), [&](const SeasonRow& a, const SeasonRow& b) {
      // The lowest average comes first, while plain counts below put the highest first; equal rows
      // keep the order of `rows`.
      return AverageLess(a.*member.key, AverageDivisor(a, member.key), b.*member.key,
                         AverageDivisor(b, member.key));
    });
  } else {
    std::stable_sort(list.begin(), list.end(), [&](const SeasonRow& a, const SeasonRow& b) {
      return a.*member.key > b.*member.key;
    });
  }
  return list;
}

std::vector<FormatValue> CategoryRowValues(const CategoryMember& member, const SeasonRow& row,
                                           const SeasonFigures& figures) {
  std::vector<FormatValue> values;
  for (int i = 0; i < member.value_count; ++i) {
    const ValueField& field = member.values[i];
    switch (field.kind) {
      case Kind::kName:
        values.emplace_back(row.driver_name);
        break;
      case Kind::kStat:
        values.emplace_back(static_cast<long>(row.*field.stat));
        break;
      case Kind::kAverage:
        values.emplace_back(Average(row.*field.stat, AverageDivisor(row, field.stat)));
        break;
      case Kind::kShare:
        values.emplace_back(ShareOf(row, field, figures));
        break;
    }
  }
  return values;
}

float LapsShare(int laps, int total_laps) {
  // A season without laps gives a share of 0 instead of a division by zero.
  return total_laps == 0 ? 0.0f : Percentage(laps, total_laps);
}

}  // namespace qm
