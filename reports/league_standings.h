// The standings of the teams and of the classes that a league's rules label
// its drivers with: taken from the driver standings, or scored race by race
// when the rules say so.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "season/calculation.h"
#include "season/rules.h"
#include "season/season.h"

namespace qm {

struct TeamStanding {
  int position = 0;
  std::string team;
  int total_points = 0;              // the sum of its drivers' season totals
  std::vector<std::string> drivers;  // in the order of the standings
  // When the teams score race by race: the team's counted score in each race
  // (none where no car of it raced), whose sum is total_points. Else empty.
  std::vector<std::optional<int>> race_scores = {};
  bool operator==(const TeamStanding&) const = default;
};

// Every team of a driver in `ranked` (the driver standings), by total, and of
// equal totals the team whose best driver stands higher first.
std::vector<TeamStanding> TeamStandings(std::span<const SeasonRow> ranked, const Rules& rules);

struct ClassStanding {
  int position = 0;  // counted inside the class
  std::string driver;
  int total_points = 0;
  // Under class-position scoring: the driver's class score in each race,
  // dropped races too (none where the driver had no car of the class). Else
  // empty.
  std::vector<std::optional<int>> race_scores = {};
  bool operator==(const ClassStanding&) const = default;
};

struct ClassStandings {
  std::string class_name;
  std::vector<ClassStanding> standings;
  bool operator==(const ClassStandings&) const = default;
};

// The driver standings of each class, the classes in name order.
std::vector<ClassStandings> ClassStandingsOf(std::span<const SeasonRow> ranked, const Rules& rules);

// The team the rules give each driver at each race of a season: a team for
// the whole season, or the entry of the driver's table of races that holds
// at that race (the last one named at or before it in scoring order).
class RuleTeams {
 public:
  RuleTeams(const std::vector<ScoredRace>& races, const Rules& rules);
  // The team of `rule` at race `race` (from 0); nullptr for none.
  const std::string* At(const DriverRule& rule, size_t race) const;

 private:
  // By rule with a table: the races (from 0) at which a team starts to
  // hold, in race order.
  std::unordered_map<const DriverRule*, std::vector<std::pair<size_t, const std::string*>>> from_;
};

// The team standings of a computed season. When the teams score race by
// race (Rules::TeamsScoreByRace), a car's team in a race is its driver's
// team at that race, else the race file's team; a team's race score is that
// of its best_per_race best cars (all, for 0), and its total the sum of
// them, without dropped results or adjustments. Otherwise TeamStandings.
// `ranked` is the driver standings.
std::vector<TeamStanding> LeagueTeamStandings(const ComputedSeason& season,
                                              std::span<const SeasonRow> ranked,
                                              const Rules& rules);

// The class standings of a computed season. Under class-position scoring a
// car's class is its driver's class, else the race file's car class; it
// scores by its place among the cars of its class in the race's
// classification after penalties (the class's positions, else those of
// [points]), plus per_start, both times the multiplier, plus its race bonus
// and its points penalties; a car not classified scores per_start alone,
// a disqualified one nothing. A driver's class total leaves out the races
// the driver's season drops and adds the adjustment; equal totals stand in
// the order of `ranked`, the driver standings. Otherwise ClassStandingsOf.
std::vector<ClassStandings> LeagueClassStandings(const ComputedSeason& season,
                                                 std::span<const SeasonRow> ranked,
                                                 const Rules& rules);

}  // namespace qm
