// The calculation stage: from the chosen standings files to SEASON.TXT.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"
#include "host/files.h"
#include "season/season.h"

namespace qm {

// Checks every chosen file (base names, in order of choice) for the standings
// heading on line 4, writes HISTORY.TXT and shows the progress messages.
// Returns ValidRaces. With none valid it shows "The STN file(s) are not in the
// proper format." with the bell and the 5-second pause before returning 0.
int ValidateStandings(Console& console, const DataFiles& files,
                      const std::vector<std::string>& chosen_files);
// The file work of the validation pass, without the screen: lists every
// chosen file whose line 4 holds the heading in HISTORY.TXT, in order of
// choice, and returns their number. A missing file: 53; one of fewer than
// four lines: 62.
int WriteHistory(const DataFiles& files, const std::vector<std::string>& chosen_files);

struct ScoredRaces {
  int16_t total_races = 0;
  int16_t bonus_awarded = 0;  // bonus given in the last race scored
};
// Scores the races listed in HISTORY.TXT into RACE1.TXT .. RACE<n>.TXT.
ScoredRaces ScoreRaces(const DataFiles& files, int valid_races);

// Merges RACE1.TXT .. RACE<total_races>.TXT into the season table and writes
// SEASON.TXT. Throws error 6 at the points limit.
SeasonTable AccumulateSeason(const DataFiles& files, int16_t total_races);

// Rebuilds the season table from SEASON.TXT, in file order.
SeasonTable LoadSeason(const DataFiles& files);

}  // namespace qm
