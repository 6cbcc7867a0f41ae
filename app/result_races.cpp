/*
 * Turns the result files of a folder into races that the season calculation scores beside the
 * standings files. ReadSeasonResults fills a FolderResults, OfferedRaces merges its races with the
 * standings names and keeps pointers into it, and ChosenSources moves the chosen races out through
 * those pointers. The FolderResults must therefore outlive the offered list, its races must not be
 * added to or removed in between, and a race can be taken only once. RunRaces stops after the
 * reading and prints what was found.
 */
#include "app/result_races.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <memory>
#include <utility>

#include "app/report_command.h"
#include "base/ascii.h"
#include "base/run_error.h"
#include "discovery/selection.h"
#include "discovery/standings_listing.h"
#include "files/temporary_files.h"
#include "season/rules.h"

namespace qm {
namespace {

bool HasExtension(std::string_view name, std::string_view extension) {
  // The name must be longer than the extension, which also keeps the subtraction from wrapping
  // below zero; a file called just ".TXT" does not match.
  return name.size() > extension.size() &&
         EqualsNoCase(name.substr(name.size() - extension.size()), extension);
}

// The file's name without its extension.
std::string_view BaseOf(std::string_view file) { return file.substr(0, file.rfind('.')); }

}  // namespace

bool IsProgramsOwnFile(std::string_view name) {
  // The working files and text reports are all .TXT; the exports' names.
  static constexpr std::array<std::string_view, 6> kExports = {
      "season.json", "season.html", "season.xlsx", "standings.csv", "results.csv", "teams.csv"};
  // The settings file counts as the program's own here, so a caller that must react to it, as the
  // report watch does, tests for it first.
  if (HasExtension(name, ".TXT") || EqualsNoCase(name, kRulesFile)) return true;
  if (name.starts_with(kTemporaryPrefix) && name.ends_with(kTemporarySuffix)) return true;
  for (std::string_view own : kExports) {
    if (EqualsNoCase(name, own)) return true;
  }
  return false;
}

FolderResults ReadSeasonResults(const DataFiles& files) {
  std::vector<std::string> names;
  for (std::string& name : files.ListOtherFiles()) {
    if (!IsProgramsOwnFile(name)) names.push_back(std::move(name));
  }
  // A file of the folder that cannot be read is no race: it is left out with
  // its reason, as a file a reader refuses is, and the season goes on.
  return ReadResultFolder(names, [&](size_t at, std::string& bytes) {
    try {
      bytes = files.ReadUsersFileUpTo(names[at], kMaxResultFileBytes);
    } catch (const RunError& error) {
      return MessageOf(error);
    }
    // An empty reason tells the reader that the bytes were read.
    return std::string();
  });
}

RaceSource ResultRaceSource(FolderRace race) {
  // The rows are handed over once, when the race is scored.
  auto rows = std::make_shared<std::vector<RaceRow>>(std::move(race.session.rows));
  // Copies of the lambda share one set of rows, so a call through one of them empties it for the
  // others.
  return {std::move(race.name), "", [rows](std::string_view) { return std::move(*rows); },
          race.session.laps_led_known, true};
}

std::vector<OfferedRace> OfferedRaces(const std::vector<std::string>& listed,
                                      FolderResults& results) {
  std::vector<OfferedRace> offered;
  for (const std::string& shown : listed) offered.push_back({shown});
  // Without result races the standings files keep the order of the listing.
  if (results.races.empty()) return offered;
  for (FolderRace& race : results.races) offered.push_back({race.name, &race});
  const auto key = [](const OfferedRace& race) {
    // A standings race shown as WEEK03 and the races of week03.json share the key WEEK03. The
    // stable sort then leaves the standings race first and the file's races in the order they were
    // read.
    return AsciiUpper(race.result == nullptr ? race.name : BaseOf(race.result->file));
  };
  std::stable_sort(offered.begin(), offered.end(),
                   [&](const OfferedRace& a, const OfferedRace& b) { return key(a) < key(b); });
  if (offered.size() > kMaxOfferedFiles) offered.resize(kMaxOfferedFiles);
  return offered;
}

std::string OfferedLimitMessage(size_t standings_found, const FolderResults& results) {
  if (results.races.empty()) {
    return standings_found > kMaxOfferedFiles ? OfferedFilesMessage(standings_found) : "";
  }
  // Needs the folder's full count of standings files: the listing stops at kMaxOfferedFiles, and
  // its length would hide the excess.
  const size_t found = standings_found + results.races.size();
  if (found <= kMaxOfferedFiles) return "";
  return std::to_string(found) + " races found in standings and result files; only the first " +
         std::to_string(kMaxOfferedFiles) + " by name are offered";
}

std::vector<RaceSource> ChosenSources(const DataFiles& season_files,
                                      const std::vector<OfferedRace>& chosen,
                                      std::vector<std::string>& left_out) {
  std::vector<FolderRace> results;
  for (const OfferedRace& race : chosen) {
    // The result races are gathered first because drivers are named over all of them together.
    // This empties the caller's FolderResults, so a race chosen twice would have no rows the
    // second time.
    if (race.result != nullptr) results.push_back(std::move(*race.result));
  }
  NameDriversById(results);
  std::vector<RaceSource> sources;
  // Walks the gathered races in step with the result races of `chosen`: for a standings file A and
  // result races B and C it points at B while A is read, then gives B and C. It relies on their
  // order and number staying as gathered.
  auto result = results.begin();
  for (const OfferedRace& race : chosen) {
    if (race.result != nullptr) {
      sources.push_back(ResultRaceSource(std::move(*result++)));
      continue;
    }
    // Asked for one name at a time, so that each standings race lands at its place among the
    // result races.
    for (RaceSource& source : ChosenStandingsRaces(season_files, {race.name}, left_out)) {
      sources.push_back(std::move(source));
    }
  }
  return sources;
}

std::string RaceLine(const FolderRace& race) {
  std::string line = race.name + ": " + std::string(race.format) + ", " + race.session.name + ", " +
                     std::to_string(race.session.rows.size()) + " cars";
  for (const std::string* known : {&race.session.track, &race.session.started}) {
    if (!known->empty()) line += ", " + *known;
  }
  return line;
}

std::string LeftOutLine(const LeftOutResult& left_out) {
  const std::string what =
      left_out.session.empty() ? left_out.file : left_out.file + " " + left_out.session;
  return "left out: " + what + ": " + left_out.reason;
}

int RunRaces(const std::string& season_dir) {
  try {
    const FolderResults results =
        ReadSeasonResults(DataFiles(DataFiles::AbsolutePath(season_dir), &StandingsFiles()));
    for (const FolderRace& race : results.races) std::cout << RaceLine(race) << "\n";
    for (const LeftOutResult& left_out : results.left_out) {
      std::cout << LeftOutLine(left_out) << "\n";
    }
    // Flushed before the test, since a failed write may show only then.
    std::cout << std::flush;
    if (std::cout) return kExitReportWritten;
    PrintError("cannot write to standard output");
  } catch (const RunError& error) {
    PrintError(MessageOf(error));
  }
  return kExitReportFailed;
}

}  // namespace qm
