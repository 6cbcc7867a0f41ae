#include "season/calculation.h"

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

ScoredRaces ScoreRaces(const DataFiles& files, int valid_races) {
  ScoredRaces scored;
  TextReader history(files.ReadAll(kHistoryFile));
  for (int race = 1; race <= valid_races; ++race) {
    const std::string standings_file = history.ReadItem();
    std::vector<RaceRow> rows = ReadRaceRows(files.ReadUsersFile(standings_file));
    scored.bonus_awarded = ApplyBonus(rows);
    WriteFile(files, RaceFileName(race), RaceFileText(rows));
    scored.total_races = static_cast<int16_t>(race);
  }
  return scored;
}

SeasonTable AccumulateSeason(const DataFiles& files, int16_t total_races) {
  SeasonAccumulator season;
  season.SetTotalRaces(total_races);
  RaceRow row;
  for (int race = 1; race <= total_races; ++race) {
    RaceFileReader reader(files.ReadAll(RaceFileName(race)));
    while (reader.ReadRow(row)) season.Add(row);
  }
  WriteFile(files, kSeasonFile, SeasonFileText(season.table()));
  return season.table();
}

SeasonTable LoadSeason(const DataFiles& files) {
  return ParseSeasonFile(files.ReadAll(kSeasonFile));
}

}  // namespace qm
