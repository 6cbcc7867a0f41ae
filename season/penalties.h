// The classification of one race under the league's rules, ahead of its
// scoring: the rows short of the minimum distance, then the stewards'
// decisions in the order the settings file writes them. The calculation
// scores the rows in the order this leaves, so every screen, working file
// and export shows the same classification.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "season/rules.h"
#include "season/season.h"

namespace qm {

// A row of a race as its file classified it.
struct FilePlace {
  std::string driver_name;
  int16_t finish_pos = 0;
  std::string status;
  bool operator==(const FilePlace&) const = default;
};

// What the classification did to a race.
struct RaceDecisions {
  // The race's penalties in the order applied, each naming its driver as
  // the season does; a penalty after a disqualification is listed but
  // changed nothing.
  std::vector<Penalty> penalties;
  // The file's classification, when the rows were moved or a row lost its
  // classification; empty when the file's positions and order stand.
  std::vector<FilePlace> before;
  // Per row in the new order: the points penalties' sum, added after the
  // multiplier (0 for a disqualified row).
  std::vector<int> points;

  bool Reclassified() const { return !before.empty(); }
};

// The status a row's classification gives it: "Not classified",
// "Disqualified"; empty for a classified row.
std::string_view ClassificationStatus(Classification classification);

// Classifies the rows of a race (in finishing order, named as the season
// names them, unscored) by `rules` and the race's rule (nullptr: none). A
// race the classification changes is numbered 1 to n in its new order. A
// penalty naming a driver without a row in the race, or adding seconds where
// the race has no total time: a RulesError naming its line.
RaceDecisions ClassifyRace(std::vector<RaceRow>& rows, const RaceRule* race_rule,
                           const Rules& rules, std::string_view race_file);

// Adds each row's points penalties to its race points, which then hold the
// race's multiplier already; a sum beyond 16 bits: error 6, naming `source`
// when given.
void AddPenaltyPoints(std::vector<RaceRow>& rows, const RaceDecisions& decisions,
                      std::string_view source);

}  // namespace qm
