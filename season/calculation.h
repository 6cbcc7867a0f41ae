// The calculation stage: from the chosen standings files to SEASON.TXT.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/files.h"
#include "season/league.h"
#include "season/penalties.h"
#include "season/rules.h"
#include "season/season.h"

namespace qm {

// The bytes of the valid standings files as the validation read them, in
// the order of HISTORY.TXT: the scoring that follows at once takes them
// instead of reading the files again.
using ReadStandings = std::vector<NamedBytes>;

// The file work of the validation pass, without the screen (ValidateStandings
// in discovery/validation.h shows its messages): lists every chosen file
// whose line 4 holds the heading in HISTORY.TXT, in order of choice, and
// returns their number. A missing file: 53; one of fewer than
// four lines: 62.
int WriteHistory(const DataFiles& files, const std::vector<std::string>& chosen_files,
                 ReadStandings* read = nullptr);

// A race of the season as the calculation takes it: its name and how its
// rows are read, unscored and in finishing order. The rows are read at the
// race's scoring step, so that an unreadable race stops the calculation
// where it stands, after the races before it. `source` names the race in the
// details of its errors; empty, they are the short ones of the window's
// error line.
struct RaceSource {
  std::string file;       // as the listing shows it: "WEEK01.STN", "RIVERS~1.STN"
  std::string disk_name;  // as the folder holds it: "Riverside500.STN"
  std::function<std::vector<RaceRow>(std::string_view source)> read_rows;
  // False for a race whose file records no laps led: it awards no lap-leader
  // bonus (nor counts one in the bonus allowed).
  bool laps_led_known = true;
  // True for a sim's race, whose start 0 is a start not known: it counts as
  // a start but not in the starting positions (a standings file's 0 does).
  bool zero_start_unknown = false;
};

// HISTORY.TXT listing `races` by their names, in their order.
void WriteRaceHistory(const DataFiles& files, const std::vector<RaceSource>& races);

// The standings files of `files` as races, read from the bytes given.
std::vector<RaceSource> StandingsRaces(const DataFiles& files, ReadStandings standings);

// The working files that the window keeps of a calculation: RACE<n>.TXT as
// race n is scored, SEASON.TXT once the season is merged. A calculation with
// a journal names its errors as the window's error line always has: the
// standings file being scored, the race file being merged.
class SeasonJournal {
 public:
  explicit SeasonJournal(const DataFiles& files) : files_(files) {}
  // The text of a race file, made wherever the race is scored.
  static std::string RaceFile(const std::vector<RaceRow>& rows);
  void RaceScored(int race, std::string_view race_file) const;
  void SeasonMerged(const SeasonTable& table) const;
  const DataFiles& files() const { return files_; }

 private:
  const DataFiles& files_;
};

struct ScoredRaces {
  int16_t total_races = 0;
  int16_t bonus_awarded = 0;  // bonus given in the last race scored
  // The most bonus one driver could earn: every race's bonuses (led_a_lap,
  // led_most_laps, pole, and fastest_lap where it has lap times), counted by
  // its multiplier.
  int32_t bonus_allowed = 0;
  std::vector<std::string> warnings;  // races the rules name but the season lacks
};

// One race as scored: its rows as its race file holds them (renamed by the
// rules, points and bonus given) and what it adds to the season's figures.
struct ScoredRace {
  // The race's full name, which every export shows: "WEEK01.STN",
  // "Riverside500.STN" (listed as "RIVERS~1.STN"), "iracing-result-52110 HEAT 1".
  std::string file;
  std::vector<RaceRow> rows;
  int multiplier = 1;
  int16_t bonus_awarded = 0;
  int laps = 0;                     // what the race adds to TotalLaps
  bool zero_start_unknown = false;  // as its RaceSource says
  int32_t bonus_allowed = 0;        // what the race adds to the bonus allowed
  RaceDecisions decisions = {};     // of the stewards and the minimum distance
  // The race's name as the listing shows it ("RIVERS~1.STN"), which the
  // settings may name it by besides `file`; empty for a race file read back.
  std::string listed_name = {};
};

// A whole season as the calculation computes it.
struct ComputedSeason {
  std::vector<std::string> left_out;  // chosen files without the heading
  std::vector<ScoredRace> races;      // the valid races, in order of choice
  ScoredRaces scored;
  LeagueSeason league;    // its table as the results screen loads it
  SeasonScoring scoring;  // as the results and reports take it
};

// The one calculation. Scores every race in order under the rules (drivers
// renamed by same_as, classified by the minimum distance and the stewards'
// decisions, points and bonus by the points rules, counted by the race's
// multiplier, points penalties added), then merges them into the season table and applies the
// season rules (dropped results, adjustments). With a journal the working
// files are written at their steps. Errors stop it where they arise: a value
// beyond 16 bits is error 6, and so is a driver past the points limit.
ComputedSeason ComputeSeason(const std::vector<RaceSource>& races, const Rules& rules,
                             const SeasonJournal* journal = nullptr);

// The two steps of the calculation, each alone: the scoring of every race,
// and the merging of scored races into the season.
void ScoreSeasonRaces(ComputedSeason& season, const std::vector<RaceSource>& races,
                      const Rules& rules, const SeasonJournal* journal);
void MergeSeasonRaces(ComputedSeason& season, const Rules& rules, const SeasonJournal* journal);

// Reads the chosen standings files (base names, in order of choice) as
// races; the names of files without the heading are added to `left_out`.
std::vector<RaceSource> ChosenStandingsRaces(const DataFiles& files,
                                             const std::vector<std::string>& chosen_files,
                                             std::vector<std::string>& left_out);

// Reads the chosen standings files (base names, in order of choice) and
// calculates their season, writing nothing. Files without the heading are
// left out. Errors name the file and, where there is one, the line, the
// driver and the value in their detail.
ComputedSeason ComputeSeason(const DataFiles& files, const std::vector<std::string>& chosen_files,
                             const Rules& rules);

// The steps of the calculation over the working files of an earlier step:
// ScoreRaces scores the races that HISTORY.TXT lists into the race files;
// AccumulateLeagueSeason merges RACE1.TXT .. RACE<total_races>.TXT and writes
// SEASON.TXT. Errors as in the window.
ScoredRaces ScoreRaces(const DataFiles& files, int valid_races, const Rules& rules = {});
LeagueSeason AccumulateLeagueSeason(const DataFiles& files, int16_t total_races,
                                    const Rules& rules);
// The same under the fixed rules, which leave the table as merged.
SeasonTable AccumulateSeason(const DataFiles& files, int16_t total_races);

// What the results and reports take from a calculation besides SEASON.TXT.
SeasonScoring ScoringOf(const ScoredRaces& scored, const LeagueSeason& season);

// Rebuilds the season table from SEASON.TXT, in file order.
SeasonTable LoadSeason(const DataFiles& files);

}  // namespace qm
