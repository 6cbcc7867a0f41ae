#include "season/calculation.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "console/textfile.h"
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

}  // namespace

int WriteHistory(const DataFiles& files, const std::vector<std::string>& chosen_files) {
  int valid_races = 0;
  std::unique_ptr<OutputFile> history = files.Create(kHistoryFile);
  TextWriter history_lines(*history);
  for (const std::string& name : chosen_files) {
    const std::string file_name = name + ".STN";
    if (HasStandingsHeading(files.ReadUsersFile(file_name))) {
      history_lines.WriteLine(file_name);
      ++valid_races;
    }
  }
  history->Close();
  return valid_races;
}

ScoredRaces ScoreRaces(const DataFiles& files, int valid_races, const Rules& rules) {
  ScoredRaces scored;
  const PointsRules& points = rules.points;
  const int bonus_per_race = points.led_a_lap + points.led_most_laps + points.pole;
  std::vector<std::string> race_files;
  TextReader history(files.ReadAll(kHistoryFile));
  for (int race = 1; race <= valid_races; ++race) {
    const std::string standings_file = history.ReadItem();
    std::vector<RaceRow> rows = ReadRaceRows(files.ReadUsersFile(standings_file));
    for (RaceRow& row : rows) row.driver_name = rules.SeasonNameOf(row.driver_name);
    const int multiplier = rules.MultiplierOf(standings_file);
    scored.bonus_awarded = ScoreRace(rows, points, multiplier);
    scored.bonus_allowed += bonus_per_race * multiplier;
    WriteFile(files, RaceFileName(race), RaceFileText(rows));
    scored.total_races = static_cast<int16_t>(race);
    race_files.push_back(RaceFileKey(standings_file));
  }
  for (const RaceRule& race : rules.races) {
    if (std::find(race_files.begin(), race_files.end(), RaceFileKey(race.race_file)) ==
        race_files.end()) {
      scored.warnings.push_back(std::string(kRulesFile) + ": races." +
                                SettingKeyText(race.race_file) + " is not among the races scored");
    }
  }
  return scored;
}

LeagueSeason AccumulateLeagueSeason(const DataFiles& files, int16_t total_races,
                                    const Rules& rules) {
  SeasonAccumulator season;
  LeagueTally tally(total_races);
  season.SetTotalRaces(total_races);
  RaceRow row;
  for (int race = 1; race <= total_races; ++race) {
    RaceFileReader reader(files.ReadAll(RaceFileName(race)));
    while (reader.ReadRow(row)) {
      season.Add(row);
      tally.Add(race, row);
    }
  }
  LeagueSeason league = tally.Apply(season.table(), rules);
  WriteFile(files, kSeasonFile, SeasonFileText(league.table));
  return league;
}

SeasonTable AccumulateSeason(const DataFiles& files, int16_t total_races) {
  return AccumulateLeagueSeason(files, total_races, Rules{}).table;
}

SeasonScoring ScoringOf(const ScoredRaces& scored, const LeagueSeason& season) {
  return {scored.bonus_awarded, scored.bonus_allowed, season.tie_break};
}

SeasonTable LoadSeason(const DataFiles& files) {
  return ParseSeasonFile(files.ReadAll(kSeasonFile));
}

}  // namespace qm
