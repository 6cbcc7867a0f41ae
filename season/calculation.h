// The calculation stage: from the chosen standings files to SEASON.TXT.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "console/screen.h"
#include "host/files.h"
#include "season/league.h"
#include "season/rules.h"
#include "season/season.h"

namespace qm {

// Checks every chosen file (base names, in order of choice) for the standings
// heading on line 4, writes HISTORY.TXT and shows the progress messages.
// Returns ValidRaces. With none valid it shows "The STN file(s) are not in the
// proper format." with the bell and the 5-second pause before returning 0.
// The bytes of the valid standings files as the validation read them, by
// file name: the scoring that follows at once takes them instead of reading
// the files again.
using ReadStandings = std::unordered_map<std::string, std::string>;

int ValidateStandings(Console& console, const DataFiles& files,
                      const std::vector<std::string>& chosen_files, ReadStandings* read = nullptr);
// The message of a settings file that cannot be used, shown as the message
// of files in no proper format is: on a cleared screen with the bell, from
// row 16 in colour 15, wrapped at 80 columns, for 5 seconds or until a key.
void ShowBadRules(Console& console, std::string_view message);
// Breaks text at blanks into lines of at most `width` characters; a word
// wider than a line is cut.
std::vector<std::string> WrapText(std::string_view text, size_t width);

// The file work of the validation pass, without the screen: lists every
// chosen file whose line 4 holds the heading in HISTORY.TXT, in order of
// choice, and returns their number. A missing file: 53; one of fewer than
// four lines: 62.
int WriteHistory(const DataFiles& files, const std::vector<std::string>& chosen_files,
                 ReadStandings* read = nullptr);

struct ScoredRaces {
  int16_t total_races = 0;
  int16_t bonus_awarded = 0;  // bonus given in the last race scored
  // The most bonus one driver could earn: every race's led_a_lap,
  // led_most_laps and pole, counted by its multiplier.
  int32_t bonus_allowed = 0;
  std::vector<std::string> warnings;  // races the rules name but the season lacks
};
// Scores the races listed in HISTORY.TXT into RACE1.TXT .. RACE<n>.TXT under
// the rules: drivers renamed by same_as as each race is read, points and
// bonus by the points rules, counted by the race's multiplier.
ScoredRaces ScoreRaces(const DataFiles& files, int valid_races, const Rules& rules = {},
                       const ReadStandings* read = nullptr);

// Merges RACE1.TXT .. RACE<total_races>.TXT into the season table, applies
// the season rules (dropped results, adjustments) and writes SEASON.TXT.
// Throws error 6 at the points limit.
LeagueSeason AccumulateLeagueSeason(const DataFiles& files, int16_t total_races,
                                    const Rules& rules);
// The same under the fixed rules, which leave the table as merged.
SeasonTable AccumulateSeason(const DataFiles& files, int16_t total_races);

// What the results and reports take from a calculation besides SEASON.TXT.
SeasonScoring ScoringOf(const ScoredRaces& scored, const LeagueSeason& season);

// One standings file as scored: its rows as its race file holds them
// (renamed by the rules, points and bonus given) and what it adds to the
// season's figures.
struct ScoredRace {
  std::string file;  // the standings file's name, "WEEK01.STN"
  std::vector<RaceRow> rows;
  int multiplier = 1;
  int16_t bonus_awarded = 0;
  int laps = 0;  // what the race adds to TotalLaps
};

// A whole season computed in memory by the steps of the calculation stage,
// without any working file.
struct ComputedSeason {
  std::vector<std::string> left_out;  // chosen files without the heading
  std::vector<ScoredRace> races;      // the valid races, in order of choice
  ScoredRaces scored;
  LeagueSeason league;    // its table as the results screen loads it
  SeasonScoring scoring;  // as the results and reports take it
};
// Validates, scores and accumulates the chosen files (base names, in order of
// choice) under the rules exactly as ValidateStandings, ScoreRaces and
// AccumulateLeagueSeason do, writing nothing. Errors name the file and, where
// there is one, the line, the driver and the value in their detail.
ComputedSeason ComputeSeason(const DataFiles& files, const std::vector<std::string>& chosen_files,
                             const Rules& rules);

// Rebuilds the season table from SEASON.TXT, in file order.
SeasonTable LoadSeason(const DataFiles& files);

}  // namespace qm
