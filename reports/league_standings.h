// The standings of the teams and of the classes that a league's rules label
// its drivers with, taken from the driver standings.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "season/rules.h"
#include "season/season.h"

namespace qm {

struct TeamStanding {
  int position = 0;
  std::string team;
  int total_points = 0;              // the sum of its drivers' season totals
  std::vector<std::string> drivers;  // in the order of the standings
  bool operator==(const TeamStanding&) const = default;
};

// Every team of a driver in `ranked` (the driver standings), by total, and of
// equal totals the team whose best driver stands higher first.
std::vector<TeamStanding> TeamStandings(std::span<const SeasonRow> ranked, const Rules& rules);

struct ClassStanding {
  int position = 0;  // counted inside the class
  std::string driver;
  int total_points = 0;
  bool operator==(const ClassStanding&) const = default;
};

struct ClassStandings {
  std::string class_name;
  std::vector<ClassStanding> standings;
  bool operator==(const ClassStandings&) const = default;
};

// The driver standings of each class, the classes in name order.
std::vector<ClassStandings> ClassStandingsOf(std::span<const SeasonRow> ranked, const Rules& rules);

}  // namespace qm
