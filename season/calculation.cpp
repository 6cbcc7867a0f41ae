#include "season/calculation.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "console/textfile.h"
#include "host/run_error.h"
#include "season/season_file.h"
#include "season/standings.h"

namespace qm {
namespace {

constexpr char kHistoryFile[] = "HISTORY.TXT";
constexpr char kSeasonFile[] = "SEASON.TXT";

// Writes a whole file at once and closes it.
void WriteFile(const DataFiles& files, const std::string& name, std::string_view bytes) {
  std::unique_ptr<OutputFile> file = files.Create(name);
  file->Write(bytes);
  file->Close();
}

std::string StandingsFileName(const std::string& base_name) { return base_name + ".STN"; }

// Runs `step`, which reads the file `name`; a RunError from it that does not
// name the folder is thrown again naming the file and folder, for the error
// line ("Error# 62 (input past end of file) reading W1.STN in /data").
template <class Step>
decltype(auto) Reading(const DataFiles& files, const std::string& name, Step&& step) {
  try {
    return step();
  } catch (const RunError& error) {
    const std::string place = "reading " + name + " in " + files.DataDir();
    if (error.detail().find(" in " + files.DataDir()) != std::string::npos) throw;
    throw RunError(error.code(), error.detail().empty() ? place : error.detail() + ", " + place,
                   error.system_reason());
  }
}

// Reads and scores one standings file under the rules: drivers renamed by
// same_as, points and bonus by the points rules, counted by the race's
// multiplier. `source` names the file in the details of its errors; without
// it they are the short ones of the window's error line.
ScoredRace ScoreStandingsFile(std::string bytes, const std::string& file_name, const Rules& rules,
                              std::string_view source) {
  ScoredRace race;
  race.file = file_name;
  race.rows = ReadRaceRows(std::move(bytes), source);
  // Without driver rules every name stands as it is read.
  if (!rules.drivers.empty()) {
    for (RaceRow& row : race.rows) row.driver_name = rules.SeasonNameOf(row.driver_name);
  }
  race.multiplier = rules.MultiplierOf(file_name);
  race.bonus_awarded = ScoreRace(race.rows, rules.points, race.multiplier);
  return race;
}

// Counts a scored race into the season's figures.
void CountRace(ScoredRaces& scored, const ScoredRace& race, const PointsRules& points) {
  const int bonus_per_race = points.led_a_lap + points.led_most_laps + points.pole;
  scored.bonus_awarded = race.bonus_awarded;
  scored.bonus_allowed += bonus_per_race * race.multiplier;
  ++scored.total_races;
}

// The races that the rules name but the season lacks.
std::vector<std::string> UnscoredRaceWarnings(const Rules& rules,
                                              const std::vector<std::string>& race_files) {
  std::vector<std::string> keys;
  for (const std::string& file : race_files) keys.push_back(RaceFileKey(file));
  std::vector<std::string> warnings;
  for (const RaceRule& race : rules.races) {
    if (std::find(keys.begin(), keys.end(), RaceFileKey(race.race_file)) == keys.end()) {
      warnings.push_back(std::string(kRulesFile) + ": races." + SettingKeyText(race.race_file) +
                         " is not among the races scored");
    }
  }
  return warnings;
}

// The season table and the league's tally, fed race row by race row.
class SeasonMerge {
 public:
  explicit SeasonMerge(int16_t total_races) : tally_(total_races) {
    season_.SetTotalRaces(total_races);
  }
  // A row of race `race` (from 1); `source` as for ScoreStandingsFile.
  void Add(int race, const RaceRow& row, std::string_view source = {}) {
    season_.Add(row, source);
    tally_.Add(race, row);
  }
  int16_t TotalLaps() const { return season_.table().total_laps; }
  // The season rules applied to the merged table.
  LeagueSeason Finish(const Rules& rules) const { return tally_.Apply(season_.table(), rules); }

 private:
  SeasonAccumulator season_;
  LeagueTally tally_;
};

}  // namespace

int WriteHistory(const DataFiles& files, const std::vector<std::string>& chosen_files,
                 ReadStandings* read) {
  int valid_races = 0;
  std::unique_ptr<OutputFile> history = files.Create(kHistoryFile);
  TextWriter history_lines(*history);
  for (const std::string& name : chosen_files) {
    const std::string file_name = StandingsFileName(name);
    std::string bytes = files.ReadUsersFile(file_name);
    if (Reading(files, file_name, [&] { return HasStandingsHeading(bytes); })) {
      history_lines.WriteLine(file_name);
      ++valid_races;
      if (read != nullptr) (*read)[file_name] = std::move(bytes);
    }
  }
  history->Close();
  return valid_races;
}

ScoredRaces ScoreRaces(const DataFiles& files, int valid_races, const Rules& rules,
                       const ReadStandings* read) {
  ScoredRaces scored;
  std::vector<std::string> race_files;
  TextReader history(files.ReadAll(kHistoryFile));
  for (int race = 1; race <= valid_races; ++race) {
    const std::string file_name =
        Reading(files, kHistoryFile, [&] { return std::string(history.ReadItem()); });
    const ScoredRace scored_race = Reading(files, file_name, [&] {
      const auto known = read != nullptr ? read->find(file_name) : ReadStandings::const_iterator{};
      std::string bytes =
          read != nullptr && known != read->end() ? known->second : files.ReadUsersFile(file_name);
      return ScoreStandingsFile(std::move(bytes), file_name, rules, {});
    });
    WriteFile(files, RaceFileName(race), RaceFileText(scored_race.rows));
    CountRace(scored, scored_race, rules.points);
    race_files.push_back(scored_race.file);
  }
  scored.warnings = UnscoredRaceWarnings(rules, race_files);
  return scored;
}

LeagueSeason AccumulateLeagueSeason(const DataFiles& files, int16_t total_races,
                                    const Rules& rules) {
  SeasonMerge merge(total_races);
  RaceRow row;
  for (int race = 1; race <= total_races; ++race) {
    Reading(files, RaceFileName(race), [&] {
      RaceFileReader reader(files.ReadAll(RaceFileName(race)));
      while (reader.ReadRow(row)) merge.Add(race, row);
    });
  }
  LeagueSeason league = merge.Finish(rules);
  WriteFile(files, kSeasonFile, SeasonFileText(league.table));
  return league;
}

SeasonTable AccumulateSeason(const DataFiles& files, int16_t total_races) {
  return AccumulateLeagueSeason(files, total_races, Rules{}).table;
}

SeasonScoring ScoringOf(const ScoredRaces& scored, const LeagueSeason& season) {
  return {scored.bonus_awarded, scored.bonus_allowed, season.tie_break};
}

ComputedSeason ComputeSeason(const DataFiles& files, const std::vector<std::string>& chosen_files,
                             const Rules& rules) {
  ComputedSeason season;
  // Each file is read once: the bytes its validation read are the ones scored.
  std::vector<NamedBytes> valid_files;
  std::vector<std::string> valid_names;
  for (const std::string& name : chosen_files) {
    std::string file_name = StandingsFileName(name);
    std::string bytes = files.ReadUsersFile(file_name);
    if (HasStandingsHeading(bytes, file_name)) {
      valid_names.push_back(file_name);
      valid_files.push_back({std::move(file_name), std::move(bytes)});
    } else {
      season.left_out.push_back(std::move(file_name));
    }
  }
  // Every race is scored before any is merged, as the race files are
  // written before the season file.
  for (NamedBytes& file : valid_files) {
    ScoredRace race = ScoreStandingsFile(std::move(file.bytes), file.name, rules, file.name);
    // The rows as the race file gives them back to the merge.
    RaceFileReader reader(RaceFileText(race.rows));
    race.rows.clear();
    for (RaceRow row; reader.ReadRow(row);) race.rows.push_back(row);
    CountRace(season.scored, race, rules.points);
    season.races.push_back(std::move(race));
  }
  season.scored.warnings = UnscoredRaceWarnings(rules, valid_names);

  SeasonMerge merge(season.scored.total_races);
  for (size_t i = 0; i < season.races.size(); ++i) {
    ScoredRace& race = season.races[i];
    const int16_t laps_before = merge.TotalLaps();
    for (const RaceRow& row : race.rows) merge.Add(static_cast<int>(i + 1), row, race.file);
    race.laps = merge.TotalLaps() - laps_before;
  }
  season.league = merge.Finish(rules);
  // The table as the results screen loads it from the season file.
  season.league.table = ParseSeasonFile(SeasonFileText(season.league.table));
  season.scoring = ScoringOf(season.scored, season.league);
  return season;
}

SeasonTable LoadSeason(const DataFiles& files) {
  return Reading(files, kSeasonFile, [&] { return ParseSeasonFile(files.ReadAll(kSeasonFile)); });
}

}  // namespace qm
