// The season computation's tables: one driver's result in one race, and one
// driver's season with its sixteen statistics.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"

namespace qm {

constexpr int kMaxRows = 500;  // drivers per race, drivers per season, files

// The extension of a standings file, in any case: "WEEK01.STN".
constexpr std::string_view kStandingsExtension = ".STN";

// True when `name` (of a file or a race) is a standings file's.
inline bool HasStandingsExtension(std::string_view name) {
  return EndsWithNoCase(name, kStandingsExtension);
}

// Whether a race row is classified, after the league's minimum distance and
// the stewards' decisions: only a classified row scores by its position and
// keeps its bonus.
enum class Classification : uint8_t {
  kClassified,
  kNotClassified,  // below every classified row; scores only per_start
  kDisqualified,   // below every other row; scores nothing
};

// One driver line of a standings file, scored.
struct RaceRow {
  std::string driver_name;  // columns 14-37, trailing blanks removed
  int16_t start_pos = 0;
  int16_t finish_pos = 0;
  int16_t race_points = 0;
  int16_t race_bonus = 0;
  int16_t laps_run = 0;
  int16_t laps_led = 0;
  std::string status;  // column 65 on, leading blanks removed
  // What a sim's result file adds; a standings file has none of them.
  std::string driver_id;  // empty: none
  std::string car_class;
  std::string team;
  std::string car;
  int64_t best_lap_ms = -1;    // -1: not known
  int64_t total_time_ms = -1;  // -1: not known
  // Set by the league's rules only; a race file does not keep it, its status
  // says it.
  Classification classification = Classification::kClassified;
};

// One driver's season, the statistics in the order of SEASON.TXT.
struct SeasonRow {
  std::string driver_name;
  int16_t starts = 0;
  int16_t start_sum = 0;
  int16_t poles = 0;
  int16_t wins = 0;
  int16_t top5s = 0;
  int16_t top10s = 0;
  int16_t best_start = 0;
  int16_t worst_start = 0;
  int16_t finish_sum = 0;
  int16_t best_finish = 0;
  int16_t worst_finish = 0;
  int16_t dnfs = 0;
  int16_t points = 0;
  int16_t bonus_points = 0;
  int16_t laps_run = 0;
  int16_t laps_led = 0;
  // Of `starts`, the races whose file did not know the car's starting
  // position (a sim's start 0): they count as starts, but never in the
  // starting positions' sum, best, worst or average. Not one of the sixteen.
  int16_t unknown_starts = 0;

  // The starts whose position is known: the divisor of the average start.
  int16_t KnownStarts() const { return static_cast<int16_t>(starts - unknown_starts); }
  // Points plus bonus: the ranking key of the standings.
  int SeasonTotal() const { return points + bonus_points; }
  bool operator==(const SeasonRow&) const = default;
};

// What the average of a sum of positions divides by: the known starts for
// the starting positions (at least 1: a driver of no known start has the
// average 0), every start for the finishing positions.
inline int16_t AverageDivisor(const SeasonRow& row, int16_t SeasonRow::*sum) {
  if (sum != &SeasonRow::start_sum || row.unknown_starts == 0) return row.starts;
  return std::max<int16_t>(1, row.KnownStarts());
}

// The season table in the order of SEASON.TXT (first appearance), with the
// season totals. DriverCount is rows.size().
struct SeasonTable {
  std::vector<SeasonRow> rows;
  int16_t total_races = 0;
  int16_t total_laps = 0;

  int DriverCount() const { return static_cast<int>(rows.size()); }
  bool operator==(const SeasonTable&) const = default;
};

}  // namespace qm
