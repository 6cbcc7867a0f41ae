// The season-wide parts of a league's rules, applied once every race is
// merged: the dropped results, the adjustments, and the count-back that
// orders equal totals in the standings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "season/rules.h"
#include "season/season.h"

namespace qm {

// How the standings order drivers of equal season total. Without count-back
// they keep their present order (first appearance, for a table in file
// order).
struct TieBreakKeys {
  bool countback = false;
  // By driver name: how often the driver finished 1st, 2nd, 3rd, ...
  std::unordered_map<std::string, std::vector<int>> finishes;

  // True when `a` ranks before `b`, their season totals being equal.
  bool Before(const SeasonRow& a, const SeasonRow& b) const;
};

// What the results and the reports take from a calculation besides the
// season table.
struct SeasonScoring {
  int16_t bonus_awarded = 0;  // bonus given in the last race scored
  // The most bonus one driver could earn in the season; unset: 10 per race,
  // as under the fixed rules.
  std::optional<int32_t> bonus_allowed = std::nullopt;
  TieBreakKeys tie_break = {};
};

// One driver's score in one race: both parts, every row of the race added.
struct RaceScore {
  int points = 0;
  int bonus = 0;
  int Total() const { return points + bonus; }
};

// What the season rules did to one driver of the table.
struct DriverOutcome {
  std::vector<RaceScore> scores;  // race 1.. in order; 0 for a missed race
  std::vector<bool> counted;      // false for a dropped race
  int16_t adjustment = 0;
};

// The season table under the league's rules, with what the rules did.
struct LeagueSeason {
  SeasonTable table;
  std::vector<DriverOutcome> drivers;  // in the order of table.rows
  TieBreakKeys tie_break = {};
  std::vector<std::string> warnings;  // one line each
};

// Collects, race by race, what the season rules need of every race row.
class LeagueTally {
 public:
  explicit LeagueTally(int total_races) : total_races_(total_races) {}
  // A row of race `race` (from 1), as merged into the season table.
  void Add(int race, const RaceRow& row);

  // Drops each driver's lowest race scores (drop_worst of them, or all but
  // the count_best best), adds the adjustments (a season
  // total outside the 16-bit range: error 6) and gathers the count-back.
  // Drivers that the rules name but the season lacks are warnings.
  LeagueSeason Apply(SeasonTable table, const Rules& rules) const;

 private:
  struct Driver {
    std::vector<RaceScore> scores;
    std::vector<int> finishes;
  };
  int total_races_;
  std::unordered_map<std::string, Driver> drivers_;
};

}  // namespace qm
