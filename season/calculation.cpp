#include "season/calculation.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "base/ascii.h"
#include "base/chunks.h"
#include "base/run_error.h"
#include "season/nearest_name.h"
#include "season/penalties.h"
#include "season/season_file.h"
#include "season/standings.h"
#include "text/textfile.h"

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

// The name the folder holds a standings file by ("Riverside500.STN"), from
// the name the listing shows ("RIVERS~1.STN").
std::string DiskNameOf(const DataFiles& files, const std::string& file_name) {
  return files.UsersDiskName(file_name);
}

// The chosen standings files' bytes, read a few at a time on threads of
// their own; a file that cannot be read has its error thrown at its turn.
// The folder's index of standings files, which the reads look names up in,
// is made here first when no listing made it.
std::vector<Outcome<std::string>> ReadAhead(const DataFiles& files,
                                            const std::vector<std::string>& chosen_files) {
  constexpr size_t kFilesPerThread = 64;
  if (chosen_files.size() >= 2 * kFilesPerThread) files.ShownFiles();
  return OutcomesInChunks(chosen_files.size(), kFilesPerThread, [&](size_t at) {
    return files.ReadUsersFile(StandingsFileName(chosen_files[at]));
  });
}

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

// Runs a step of the calculation that works on `name`: with a journal, its
// errors name that file and the folder as the window's error line does.
template <class Work>
decltype(auto) AtStep(const SeasonJournal* journal, const std::string& name, Work&& work) {
  if (journal == nullptr) return work();
  return Reading(journal->files(), name, std::forward<Work>(work));
}

// The points rules of one race: a race whose file records no laps led
// awards no lap-leader bonus, one without lap times no fastest lap.
PointsRules RacePoints(const RaceSource& source, const PointsRules& points,
                       const std::vector<RaceRow>& rows) {
  const bool lap_times = points.fastest_lap == 0 || FastestLapRow(rows).has_value();
  if (source.laps_led_known && lap_times) return points;
  PointsRules race = points;
  if (!source.laps_led_known) race.led_a_lap = race.led_most_laps = 0;
  if (!lap_times) race.fastest_lap = 0;
  return race;
}

// A race's full name: a standings file that the listing shows by its alias
// goes by its name on disk, any other race by the name it is shown by.
std::string FullRaceName(const RaceSource& source) {
  if (source.disk_name.empty() || AsciiUpper(source.disk_name) == source.file) return source.file;
  return source.disk_name;
}

// Scores one race under the rules: drivers renamed by same_as, points and
// bonus by the points rules, counted by the race's multiplier.
ScoredRace ScoreOneRace(const RaceSource& source, const Rules& rules, bool name_places) {
  ScoredRace race;
  race.file = FullRaceName(source);
  race.listed_name = source.file;
  race.zero_start_unknown = source.zero_start_unknown;
  const std::string_view place = name_places ? std::string_view(race.file) : std::string_view();
  race.rows = source.read_rows(place);
  // Without driver rules every name stands as it is read.
  if (!rules.drivers.empty()) {
    for (RaceRow& row : race.rows) row.driver_name = rules.SeasonNameOf(row.driver_name);
  }
  const RaceRule* race_rule = rules.RaceRuleOf(source.file, source.disk_name);
  race.multiplier = race_rule != nullptr ? race_rule->multiplier : 1;
  race.decisions = ClassifyRace(race.rows, race_rule, rules, source.file);
  const PointsRules points = RacePoints(source, rules.points, race.rows);
  race.bonus_awarded = ScoreRace(race.rows, points, race.multiplier, place);
  AddPenaltyPoints(race.rows, race.decisions, place);
  race.bonus_allowed = BonusPerRace(points) * race.multiplier;
  return race;
}

// A race scored before its step comes, with the text of its race file when
// a journal keeps one.
struct RaceScoredAhead {
  ScoredRace race;
  std::string race_file;
};

// Every race scored ahead, a few threads at a time: a race's scoring reads
// its own rows and the rules and nothing else, so only its error needs its
// place, and it is thrown at the race's own step. The working files are
// still written one by one, in order, as each step comes.
std::vector<Outcome<RaceScoredAhead>> ScoreAhead(const std::vector<RaceSource>& races,
                                                 const Rules& rules, const SeasonJournal* journal) {
  constexpr size_t kRacesPerThread = 32;
  return OutcomesInChunks(races.size(), kRacesPerThread, [&](size_t at) {
    RaceScoredAhead ahead{ScoreOneRace(races[at], rules, journal == nullptr), {}};
    if (journal != nullptr) ahead.race_file = SeasonJournal::RaceFile(ahead.race.rows);
    return ahead;
  });
}

// Counts a scored race into the season's figures.
void CountRace(ScoredRaces& scored, const ScoredRace& race) {
  scored.bonus_awarded = race.bonus_awarded;
  scored.bonus_allowed += race.bonus_allowed;
  ++scored.total_races;
}

// The names a setting may give a race by: as the file is named on disk, or
// as the listing shows it.
std::vector<std::string> RaceNames(const std::vector<RaceSource>& races) {
  std::vector<std::string> names;
  for (const RaceSource& race : races) {
    if (!race.disk_name.empty()) names.push_back(race.disk_name);
    names.push_back(race.file);
  }
  return names;
}

// The race a setting most likely means: by its name as written, else with
// the ".STN" that a name without extension stands for.
std::string NearestRace(const NearestName& nearest, const std::string& race_file) {
  std::string race = nearest.To(race_file);
  return race.empty() ? nearest.To(RaceFileKey(race_file)) : race;
}

// The races that the rules name but the season lacks.
std::vector<std::string> UnscoredRaceWarnings(const Rules& rules,
                                              const std::vector<RaceSource>& races) {
  std::unordered_set<const RaceRule*> scored;
  for (const RaceSource& race : races) scored.insert(rules.RaceRuleOf(race.file, race.disk_name));
  std::optional<NearestName> nearest;
  std::vector<std::string> warnings;
  for (const RaceRule& race : rules.races) {
    if (scored.contains(&race)) continue;
    if (!nearest) nearest.emplace(RaceNames(races));
    warnings.push_back(std::string(kRulesFile) + ": races." + SettingKeyText(race.race_file) +
                       " is not among the races scored" +
                       (race.penalties.empty() ? "" : "; its penalties apply to no race") +
                       DidYouMean(NearestRace(*nearest, race.race_file)));
  }
  for (const DriverRule& driver : rules.drivers) {
    for (const TeamFrom& from : driver.team_from) {
      const bool named = std::any_of(races.begin(), races.end(), [&](const RaceSource& race) {
        return NamesRace(from.race_file, race.file, race.disk_name);
      });
      if (named) continue;
      if (!nearest) nearest.emplace(RaceNames(races));
      warnings.push_back(std::string(kRulesFile) + ": drivers." +
                         SettingKeyText(driver.driver_name) + ".team." +
                         SettingKeyText(from.race_file) + " is not among the races scored" +
                         DidYouMean(NearestRace(*nearest, from.race_file)));
    }
  }
  return warnings;
}

// The classes of [classes] that no car of the season races in: the drivers'
// classes of [drivers], and under class-position scoring the race files'.
std::vector<std::string> UnknownClassWarnings(const Rules& rules,
                                              const std::vector<ScoredRace>& races) {
  if (rules.classes.empty()) return {};
  std::set<std::string> classes;
  for (const DriverRule& driver : rules.drivers) {
    if (driver.class_name) classes.insert(StandingsSpelling(*driver.class_name));
  }
  if (rules.class_scoring == ClassScoring::kClassPosition) {
    for (const ScoredRace& race : races) {
      for (const RaceRow& row : race.rows) {
        if (!row.car_class.empty()) classes.insert(row.car_class);
      }
    }
  }
  std::optional<NearestName> nearest;
  std::vector<std::string> warnings;
  for (const ClassRule& rule : rules.classes) {
    if (classes.contains(StandingsSpelling(rule.class_name))) continue;
    if (!nearest) nearest.emplace(std::vector<std::string>(classes.begin(), classes.end()));
    warnings.push_back(std::string(kRulesFile) + ": classes." + SettingKeyText(rule.class_name) +
                       " names no class of the season" + DidYouMean(nearest->To(rule.class_name)));
  }
  return warnings;
}

// The rows of a race file.
std::vector<RaceRow> RaceFileRows(std::string bytes) {
  RaceFileReader reader(std::move(bytes));
  std::vector<RaceRow> rows;
  for (RaceRow row; reader.ReadRow(row);) rows.push_back(row);
  return rows;
}

// The race files RACE1.TXT .. RACE<total_races>.TXT as scored races.
std::vector<ScoredRace> ReadRaceFiles(const DataFiles& files, int16_t total_races) {
  std::vector<ScoredRace> races;
  for (int race = 1; race <= total_races; ++race) {
    const std::string name = RaceFileName(race);
    races.push_back(
        {name, Reading(files, name, [&] { return RaceFileRows(files.ReadAll(name)); })});
  }
  return races;
}

}  // namespace

std::string SeasonJournal::RaceFile(const std::vector<RaceRow>& rows) { return RaceFileText(rows); }

void SeasonJournal::RaceScored(int race, std::string_view race_file) const {
  WriteFile(files_, RaceFileName(race), race_file);
}

void SeasonJournal::SeasonMerged(const SeasonTable& table) const {
  WriteFile(files_, kSeasonFile, SeasonFileText(table));
}

int WriteHistory(const DataFiles& files, const std::vector<std::string>& chosen_files,
                 ReadStandings* read) {
  int valid_races = 0;
  std::unique_ptr<OutputFile> history = files.Create(kHistoryFile);
  TextWriter history_lines(*history);
  std::vector<Outcome<std::string>> read_ahead = ReadAhead(files, chosen_files);
  for (size_t at = 0; at < chosen_files.size(); ++at) {
    std::string file_name = StandingsFileName(chosen_files[at]);
    std::string bytes = read_ahead[at].Take();
    if (Reading(files, file_name, [&] { return HasStandingsHeading(bytes); })) {
      history_lines.WriteLine(file_name);
      ++valid_races;
      if (read != nullptr) read->push_back({std::move(file_name), std::move(bytes)});
    }
  }
  history->Close();
  return valid_races;
}

void WriteRaceHistory(const DataFiles& files, const std::vector<RaceSource>& races) {
  std::unique_ptr<OutputFile> history = files.Create(kHistoryFile);
  TextWriter history_lines(*history);
  for (const RaceSource& race : races) history_lines.WriteLine(race.file);
  history->Close();
}

std::vector<RaceSource> StandingsRaces(const DataFiles& files, ReadStandings standings) {
  std::vector<RaceSource> races;
  races.reserve(standings.size());
  for (NamedBytes& file : standings) {
    // Each file's bytes are read once, when its race is scored.
    auto bytes = std::make_shared<std::string>(std::move(file.bytes));
    std::string disk_name = DiskNameOf(files, file.name);
    races.push_back({std::move(file.name), std::move(disk_name), [bytes](std::string_view source) {
                       return ReadRaceRows(std::move(*bytes), source);
                     }});
  }
  return races;
}

void ScoreSeasonRaces(ComputedSeason& season, const std::vector<RaceSource>& races,
                      const Rules& rules, const SeasonJournal* journal) {
  std::vector<Outcome<RaceScoredAhead>> ahead = ScoreAhead(races, rules, journal);
  for (size_t at = 0; at < races.size(); ++at) {
    const RaceSource& source = races[at];
    RaceScoredAhead scored = AtStep(journal, source.file, [&] { return ahead[at].Take(); });
    CountRace(season.scored, scored.race);
    if (journal != nullptr) journal->RaceScored(season.scored.total_races, scored.race_file);
    season.races.push_back(std::move(scored.race));
  }
  season.scored.warnings = UnscoredRaceWarnings(rules, races);
  for (std::string& warning : UnknownClassWarnings(rules, season.races))
    season.scored.warnings.push_back(std::move(warning));
}

void MergeSeasonRaces(ComputedSeason& season, const Rules& rules, const SeasonJournal* journal) {
  SeasonAccumulator table;
  table.SetTotalRaces(static_cast<int16_t>(season.races.size()));
  LeagueTally tally(static_cast<int>(season.races.size()));
  for (size_t i = 0; i < season.races.size(); ++i) {
    ScoredRace& race = season.races[i];
    const int number = static_cast<int>(i + 1);
    const int16_t laps_before = table.table().total_laps;
    // With a journal the rows are those of RACE<n>.TXT, and errors say so.
    const std::string_view place = journal == nullptr ? std::string_view(race.file) : "";
    AtStep(journal, RaceFileName(number), [&] {
      for (const RaceRow& row : race.rows) {
        table.Add(row, place, race.zero_start_unknown);
        tally.Add(number, row);
      }
    });
    race.laps = table.table().total_laps - laps_before;
  }
  season.league = tally.Apply(table.table(), rules);
  if (journal != nullptr) journal->SeasonMerged(season.league.table);
  season.scoring = ScoringOf(season.scored, season.league);
}

ComputedSeason ComputeSeason(const std::vector<RaceSource>& races, const Rules& rules,
                             const SeasonJournal* journal) {
  ComputedSeason season;
  ScoreSeasonRaces(season, races, rules, journal);
  MergeSeasonRaces(season, rules, journal);
  return season;
}

std::vector<RaceSource> ChosenStandingsRaces(const DataFiles& files,
                                             const std::vector<std::string>& chosen_files,
                                             std::vector<std::string>& left_out) {
  ReadStandings valid_files;
  std::vector<Outcome<std::string>> read_ahead = ReadAhead(files, chosen_files);
  for (size_t at = 0; at < chosen_files.size(); ++at) {
    std::string file_name = StandingsFileName(chosen_files[at]);
    std::string bytes = read_ahead[at].Take();
    if (HasStandingsHeading(bytes, file_name)) {
      valid_files.push_back({std::move(file_name), std::move(bytes)});
    } else {
      left_out.push_back(std::move(file_name));
    }
  }
  return StandingsRaces(files, std::move(valid_files));
}

ComputedSeason ComputeSeason(const DataFiles& files, const std::vector<std::string>& chosen_files,
                             const Rules& rules) {
  std::vector<std::string> left_out;
  ComputedSeason season = ComputeSeason(ChosenStandingsRaces(files, chosen_files, left_out), rules);
  season.left_out = std::move(left_out);
  return season;
}

ScoredRaces ScoreRaces(const DataFiles& files, int valid_races, const Rules& rules) {
  TextReader history(files.ReadAll(kHistoryFile));
  std::vector<RaceSource> races;
  for (int race = 1; race <= valid_races; ++race) {
    std::string file_name =
        Reading(files, kHistoryFile, [&] { return std::string(history.ReadItem()); });
    // A name that the folder cannot give names the file, as its reading would.
    std::string disk_name = Reading(files, file_name, [&] { return DiskNameOf(files, file_name); });
    races.push_back({file_name, std::move(disk_name), [&files, file_name](std::string_view source) {
                       return ReadRaceRows(files.ReadUsersFile(file_name), source);
                     }});
  }
  const SeasonJournal journal(files);
  ComputedSeason season;
  ScoreSeasonRaces(season, races, rules, &journal);
  return season.scored;
}

LeagueSeason AccumulateLeagueSeason(const DataFiles& files, int16_t total_races,
                                    const Rules& rules) {
  ComputedSeason season;
  season.races = ReadRaceFiles(files, total_races);
  const SeasonJournal journal(files);
  MergeSeasonRaces(season, rules, &journal);
  return season.league;
}

SeasonTable AccumulateSeason(const DataFiles& files, int16_t total_races) {
  return AccumulateLeagueSeason(files, total_races, Rules{}).table;
}

SeasonScoring ScoringOf(const ScoredRaces& scored, const LeagueSeason& season) {
  return {scored.bonus_awarded, scored.bonus_allowed, season.tie_break};
}

SeasonTable LoadSeason(const DataFiles& files) {
  return Reading(files, kSeasonFile, [&] { return ParseSeasonFile(files.ReadAll(kSeasonFile)); });
}

}  // namespace qm
