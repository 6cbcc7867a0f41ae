#include "app/report_command.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>

#include "app/exit_status.h"
#include "app/options.h"
#include "app/report_watch.h"
#include "app/result_races.h"
#include "base/ascii.h"
#include "base/run_error.h"
#include "discovery/selection.h"
#include "discovery/standings_listing.h"
#include "files/files.h"
#include "files/stop_signals.h"
#include "publish/exports.h"
#include "season/calculation.h"
#include "season/rules.h"

namespace qm {

void PrintError(const std::string& message) {
  std::fprintf(stderr, "quillmark: %s\n", message.c_str());
}

namespace {

// The offered race that a RACE argument names: a standings file as the
// selection screen lists it, else a result race by its full name in any case.
const OfferedRace* NamedRace(const DataFiles& season_files, const std::string& race,
                             const std::vector<OfferedRace>& offered) {
  const std::string shown = ShownStandingsName(season_files, race);
  for (const OfferedRace& candidate : offered) {
    const bool named = candidate.result == nullptr ? !shown.empty() && candidate.name == shown
                                                   : EqualsNoCase(candidate.name, race);
    if (named) return &candidate;
  }
  return nullptr;
}

// The races as the selection screen would hold them; none and a message on
// stderr for a race that the screen could not choose.
std::optional<std::vector<OfferedRace>> ChosenRaces(const DataFiles& season_files,
                                                    const ReportOptions& options,
                                                    const std::vector<OfferedRace>& offered,
                                                    bool with_results) {
  if (options.races.empty()) return offered;
  std::vector<OfferedRace> chosen;
  for (const std::string& race : options.races) {
    const OfferedRace* named = NamedRace(season_files, race, offered);
    if (named == nullptr && options.races_may_go) {
      PrintError("warning: race '" + race + "' is no longer in " + season_files.DataDir() +
                 "; left out");
      continue;
    }
    if (named == nullptr) {
      const std::string shown = ShownStandingsName(season_files, race);
      PrintError("report: '" + race + "' is not a standings file " +
                 (with_results ? "or race " : "") + "of " + season_files.DataDir() +
                 (shown.empty() ? "" : " among the first " + std::to_string(kMaxOfferedFiles)));
      return std::nullopt;
    }
    if (std::any_of(chosen.begin(), chosen.end(),
                    [&](const OfferedRace& taken) { return taken.name == named->name; })) {
      PrintError("report: race '" + race + "' is given twice");
      return std::nullopt;
    }
    chosen.push_back(*named);
  }
  return chosen;
}

}  // namespace

std::string MessageOf(const RunError& error) {
  if (error.detail().empty()) {
    return "Error# " + std::to_string(error.code()) + " (" + ErrorMeaning(error.code()) + ")";
  }
  if (error.system_reason().empty()) return error.detail();
  return error.detail() + ": " + error.system_reason();
}

namespace {

// The formats given, or else the text reports and the formats of the rules.
std::vector<std::string> FormatsOf(const ReportOptions& options, const Rules& rules) {
  if (!options.formats.empty()) return options.formats;
  std::vector<std::string> formats = {"txt"};
  for (const std::string& format : rules.export_formats) {
    if (std::find(formats.begin(), formats.end(), format) == formats.end()) {
      formats.push_back(format);
    }
  }
  return formats;
}

// What reached the standard output is out, or the run fails: a list of the
// files written that a full disk cut short is no success.
int FlushStandardOutput() {
  std::cout << std::flush;
  if (std::cout) return kExitReportWritten;
  PrintError("cannot write to standard output");
  return kExitReportFailed;
}

std::string NoSeasonMessage(size_t chosen, const std::string& season_dir, bool with_results) {
  const std::string what = with_results ? "race" : "standings file";
  if (chosen == 0) return "no " + what + " in " + season_dir;
  return "no " + what + " among the " + std::to_string(chosen) +
         (chosen == 1 ? " race given" : " races given");
}

// The folder's result files that a reader refused, as warnings.
void WarnOfBadResultFiles(const FolderResults& results) {
  for (const LeftOutResult& left_out : results.left_out) {
    if (left_out.refused)
      PrintError("warning: " + left_out.file + ": " + left_out.reason + "; left out");
  }
}

// What the rules name that the season lacks, and what else the calculation
// warns of.
void PrintRulesWarnings(const ComputedSeason& season) {
  for (const auto* warnings : {&season.scored.warnings, &season.league.warnings}) {
    for (const std::string& warning : *warnings) PrintError("warning: " + warning);
  }
}

// The warnings `quillmark report` would give of the rules for every race of
// the folder; none when the folder has no race to hold the rules to.
void WarnOfRulesAgainstSeason(DataFiles& season_files, const Rules& rules) {
  FolderResults results = ReadSeasonResults(season_files);
  const std::vector<OfferedRace> offered =
      OfferedRaces(ListStandingsFiles(season_files, kMaxOfferedFiles), results);
  std::vector<std::string> left_out;
  const ComputedSeason season =
      ComputeSeason(ChosenSources(season_files, offered, left_out), rules);
  if (!season.races.empty()) PrintRulesWarnings(season);
}

int Report(const ReportOptions& options, const FilesPublished& published) {
  const std::string season_dir = DataFiles::AbsolutePath(options.season_dir);
  DataFiles season_files(season_dir, &StandingsFiles());
  const std::vector<std::string> listed = ListStandingsFiles(season_files, kMaxOfferedFiles);
  FolderResults results = ReadSeasonResults(season_files);
  const std::string limit = OfferedLimitMessage(StandingsFileCount(season_files), results);
  if (!limit.empty()) PrintError(limit);
  const bool with_results =
      !results.races.empty() || std::any_of(results.left_out.begin(), results.left_out.end(),
                                            [](const LeftOutResult& file) { return file.refused; });
  const std::optional<std::vector<OfferedRace>> chosen =
      ChosenRaces(season_files, options, OfferedRaces(listed, results), with_results);
  if (!chosen) {
    std::fputs(ReportUsageHint().c_str(), stderr);
    return kExitUsage;
  }
  if (chosen->empty() && !options.races.empty()) {
    PrintError("none of the races given is left in " + season_files.DataDir());
    return kExitReportFailed;
  }
  WarnOfBadResultFiles(results);

  const Rules rules = LoadRules(season_files);
  std::vector<std::string> left_out;
  ComputedSeason season = ComputeSeason(ChosenSources(season_files, *chosen, left_out), rules);
  season.left_out = std::move(left_out);
  for (const std::string& file : season.left_out) {
    PrintError("warning: " + file + " has no standings heading on line 4; left out");
  }
  PrintRulesWarnings(season);
  if (season.races.empty()) {
    PrintError(NoSeasonMessage(chosen->size(), season_dir, with_results));
    return kExitReportFailed;
  }
  SeasonModel model;
  BuildSeasonModel(model, std::move(season), SeasonTitle(season_files.RealDir()), rules);
  std::optional<DataFiles> output_folder;
  if (!options.output_dir.empty()) {
    const std::string output_dir = DataFiles::AbsolutePath(options.output_dir);
    DataFiles::CreateFolders(output_dir);
    output_folder.emplace(output_dir);
  }
  const DataFiles& output = output_folder ? *output_folder : season_files;
  const std::vector<std::string> formats = FormatsOf(options, rules);
  output.RemoveStaleTemporaryFiles();
  std::vector<std::string> names;
  PublishFormats(output, model, formats, [&](const std::string& name) { names.push_back(name); });
  if (published) published(output, names);
  for (const std::string& warning : ExportWarnings(model, formats)) {
    PrintError("warning: " + warning);
  }
  return FlushStandardOutput();
}

// The command's one error trap: every failure of a file or a figure ends
// the run with its message.
int TrapReportErrors(const std::function<int()>& run) {
  try {
    return run();
  } catch (const RunError& error) {
    PrintError(MessageOf(error));
    return kExitReportFailed;
  } catch (const RulesError& error) {
    PrintError(error.what());
    return kExitReportFailed;
  }
}

}  // namespace

int PublishReport(const ReportOptions& options, const FilesPublished& published) {
  return TrapReportErrors([&] { return Report(options, published); });
}

int RunRules(const std::string& season_dir) {
  try {
    DataFiles season_files(DataFiles::AbsolutePath(season_dir), &StandingsFiles());
    const Rules rules = LoadRules(season_files);
    const std::string text = RulesText(rules);
    WarnOfRulesAgainstSeason(season_files, rules);
    std::cout << text;
    return FlushStandardOutput();
  } catch (const RunError& error) {
    PrintError(MessageOf(error));
  } catch (const RulesError& error) {
    PrintError(error.what());
  }
  return kExitReportFailed;
}

void PadTheHeapsForOneRun() {
#ifdef __GLIBC__
  constexpr int kHeapStep = 16 << 20;
  mallopt(M_TOP_PAD, kHeapStep);
  mallopt(M_TRIM_THRESHOLD, 4 * kHeapStep);
#endif
}

int RunReport(const ReportOptions& options) {
  // A watch ends through its own wait; a single publish removes its
  // temporary files when a stop signal ends it.
  if (options.watch) return TrapReportErrors([&] { return WatchReport(options); });
  PadTheHeapsForOneRun();
  RemoveTemporaryFilesOnStop();
  return PublishReport(options,
                       [&](const DataFiles& output, const std::vector<std::string>& names) {
                         if (!options.verbose) return;
                         for (const std::string& name : names)
                           std::cout << output.DataDir() << kPathSeparator << name << "\n";
                       });
}

}  // namespace qm
