// The season computation's tables: one driver's result in one race, and one
// driver's season with its sixteen statistics.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

constexpr int kMaxRows = 500;  // drivers per race, drivers per season, files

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

  // Points plus bonus: the ranking key of the standings.
  int SeasonTotal() const { return points + bonus_points; }
  bool operator==(const SeasonRow&) const = default;
};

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
