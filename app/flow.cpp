#include "app/flow.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "app/error_screens.h"
#include "app/result_races.h"
#include "base/run_error.h"
#include "discovery/selection.h"
#include "discovery/standings_listing.h"
#include "discovery/validation.h"
#include "publish/exports.h"
#include "results/results_screen.h"
#include "season/season_file.h"

namespace qm {

namespace {

constexpr int kRaceFileCount = 500;
// Clean-up steps: 0 the message, 1 and 2 HISTORY.TXT and SEASON.TXT, then one
// step per race file, then "Done".
constexpr int kFirstRaceFileStep = 3;
constexpr int kDoneStep = kFirstRaceFileStep + kRaceFileCount;

void WriteAt(Console& console, int row, int col, std::string_view text, bool end_line = true) {
  console.SetTextCursor(row, col);
  console.WriteText(text, end_line);
}

}  // namespace

ProgramFlow::ProgramFlow(Console& console, std::string maintainer_contact, bool echo_messages)
    : console_(console),
      maintainer_contact_(std::move(maintainer_contact)),
      echo_messages_(echo_messages) {}

int ProgramFlow::Run() {
  Stage stage = Stage::kStartUp;
  while (stage != Stage::kEnd) {
    try {
      stage = RunStage(stage);
    } catch (const RunError& error) {
      // Open files are closed as the failed stage unwinds.
      try {
        stage = ErrorTrap(error);
      } catch (const QuitRequest&) {
        // A stop request ends the wait of the error screen as a key would;
        // the overflow warning's wait it ends as the Exit button.
        waiting_error_.reset();
        stage = exit_status_ == kExitErrorScreen ? Stage::kEnd : BeginCleanUp();
      } catch (const std::exception& failure) {
        std::fprintf(stderr, "quillmark: error %d, then: %s\n", error.code(), failure.what());
        return kExitErrorScreen;
      }
    } catch (const RulesError& error) {
      // Nothing was calculated; the user mends the file and chooses again.
      if (echo_messages_) std::fprintf(stderr, "quillmark: %s\n", error.what());
      ShowBadRules(console_, error.what());
      stage = Stage::kRescan;
    } catch (const QuitRequest&) {
      // Closing the window acts as the Exit button. The clean-up stage never
      // polls, so the request cannot arrive while it runs.
      stage = BeginCleanUp();
    }
  }
  return exit_status_;
}

ProgramFlow::Stage ProgramFlow::RunStage(Stage stage) {
  switch (stage) {
    case Stage::kStartUp:
      return StartUp();
    case Stage::kRescan:
      return Rescan();
    case Stage::kCalculate:
      return Calculate();
    case Stage::kResults:
      return Results();
    case Stage::kCleanUp:
      return CleanUp();
    case Stage::kEnd:
      break;
  }
  return Stage::kEnd;
}

ProgramFlow::Stage ProgramFlow::StartUp() {
  console_.ClearScreen();
  console_.SetGraphicsMode();
  console_.SetTextColor(7);
  console_.SetBackground(9);
  WriteAt(console_, 9, 18, "Searching for Standings files...", false);
  files_ = std::make_unique<DataFiles>(FindDataDir(console_), &StandingsFiles());
  console_.SetTitleFolder(SeasonTitle(files_->DataDir()));
  if (!files_->LockFolder()) {
    ShowAnotherInstance();
    exit_status_ = kExitErrorScreen;
    return Stage::kEnd;
  }
  files_->RemoveStaleTemporaryFiles();
  return Stage::kRescan;
}

ProgramFlow::Stage ProgramFlow::Rescan() {
  console_.ClearScreen();
  WriteAt(console_, 9, 18, "Searching for Standings files...", false);
  std::vector<std::string> found = ScanStandingsFiles(console_, *files_, kMaxOfferedFiles);
  results_ = ReadSeasonResults(*files_);
  const std::string limit = OfferedLimitMessage(StandingsFileCount(*files_), results_);
  if (!limit.empty() && !told_file_limit_) {
    std::fprintf(stderr, "quillmark: %s\n", limit.c_str());
    told_file_limit_ = true;
  }
  for (const LeftOutResult& left_out : results_.left_out) {
    if (left_out.refused) std::fprintf(stderr, "quillmark: %s\n", LeftOutLine(left_out).c_str());
  }
  offered_ = OfferedRaces(found, results_);
  std::vector<std::string> shown = OfferedNames(found);
  // With no file the messages stay visible behind the selection screen.
  if (!shown.empty()) console_.ClearScreen();
  chosen_files_.clear();
  std::vector<std::string> file_names;
  for (const OfferedRace& race : offered_) {
    file_names.push_back(race.result == nullptr ? StandingsDiskName(*files_, race.name)
                                                : race.name);
  }
  SelectionResult selection = RunFileSelection(console_, shown, file_names);
  if (selection.exit == SelectionExit::kExit) return BeginCleanUp();
  chosen_files_ = std::move(selection.chosen_files);
  chosen_races_.clear();
  // Each shown name found once, however many races the folder offers.
  std::unordered_map<std::string_view, size_t> offered_at;
  for (size_t at = shown.size(); at-- > 0;) offered_at[shown[at]] = at;
  for (const std::string& chosen : chosen_files_)
    chosen_races_.push_back(offered_[offered_at.at(chosen)]);
  return Stage::kCalculate;
}

// The buttons' names of the offered races: the standings files' shown names,
// the result races' aliases beside them.
std::vector<std::string> ProgramFlow::OfferedNames(const std::vector<std::string>& found) const {
  std::vector<std::string> race_names;
  for (const OfferedRace& race : offered_) {
    if (race.result != nullptr) race_names.push_back(race.name);
  }
  const std::vector<std::string> aliases = ShownNamesBeside(race_names, found);
  std::vector<std::string> shown;
  auto alias = aliases.begin();
  for (const OfferedRace& race : offered_)
    shown.push_back(race.result == nullptr ? race.name : *alias++);
  return shown;
}

// The chosen races, standings files and result races, as the calculation
// takes them; HISTORY.TXT lists them by their full names.
std::vector<RaceSource> ProgramFlow::ValidatedRaces() {
  const bool any_result =
      std::any_of(chosen_races_.begin(), chosen_races_.end(),
                  [](const OfferedRace& race) { return race.result != nullptr; });
  if (!any_result) {
    ReadStandings read;
    if (ValidateStandings(console_, *files_, chosen_files_, &read) == 0) return {};
    return StandingsRaces(*files_, std::move(read));
  }
  std::vector<RaceSource> races;
  ValidateRaces(console_, [&] {
    std::vector<std::string> left_out;
    races = ChosenSources(*files_, chosen_races_, left_out);
    WriteRaceHistory(*files_, races);
    return static_cast<int>(races.size());
  });
  return races;
}

// The rules are read afresh each time, so that an edited settings file counts
// from the next calculation on.
ProgramFlow::Stage ProgramFlow::Calculate() {
  rules_ = LoadRules(*files_);
  const Rules& rules = rules_;
  const std::vector<RaceSource> races = ValidatedRaces();
  if (races.empty()) return Stage::kRescan;
  const SeasonJournal journal(*files_);
  ComputedSeason season = ComputeSeason(races, rules, &journal);
  Warn(season.scored.warnings);
  Warn(season.league.warnings);
  scoring_ = season.scoring;
  // Kept, so that Save All exports the season the screens show even when a
  // standings file changes meanwhile.
  exported_season_.reset();
  if (!rules.export_formats.empty()) exported_season_ = std::move(season);
  return Stage::kResults;
}

// The window has no place for them; a terminal shows them.
void ProgramFlow::Warn(const std::vector<std::string>& warnings) const {
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "quillmark: warning: %s\n", warning.c_str());
  }
}

// The formats the rules name, written beside SUMMARY.TXT.
void ProgramFlow::SaveExports() const {
  SeasonModel model;
  BuildSeasonModel(model, *exported_season_, SeasonTitle(files_->DataDir()), rules_);
  PublishFormats(*files_, model, rules_.export_formats);
  Warn(ExportWarnings(model, rules_.export_formats));
}

ProgramFlow::Stage ProgramFlow::Results() {
  std::function<void()> save_exports;
  if (exported_season_) save_exports = [this] { SaveExports(); };
  ResultsExit exit = RunResultsScreen(console_, *files_, scoring_, save_exports);
  if (exit == ResultsExit::kNewFiles) return Stage::kRescan;
  return BeginCleanUp();
}

ProgramFlow::Stage ProgramFlow::BeginCleanUp() {
  clean_up_step_ = 0;
  return Stage::kCleanUp;
}

// Runs the clean-up from `clean_up_step_`, so that after a deletion that found
// no file the trap can continue with the step that follows it.
ProgramFlow::Stage ProgramFlow::CleanUp() {
  while (clean_up_step_ <= kDoneStep) {
    int step = clean_up_step_++;
    if (step == 0) {
      console_.ClearScreen();
      cleaning_up_ = true;
      clean_up_entries_.clear();
      WriteAt(console_, 12, 23, "Cleaning up temporary files.....", false);
    } else if (step == 1) {
      files_->RemoveIfExists("HISTORY.TXT");
    } else if (step == 2) {
      files_->RemoveIfExists("SEASON.TXT");
    } else if (step < kDoneStep) {
      // One listing instead of a deletion for every race file a season can
      // have, most of which find nothing.
      if (step == kFirstRaceFileStep) {
        std::vector<std::string> names = files_->EntryNames();
        clean_up_entries_ = {std::make_move_iterator(names.begin()),
                             std::make_move_iterator(names.end())};
      }
      const std::string race_file = RaceFileName(step - kFirstRaceFileStep + 1);
      if (clean_up_entries_.contains(race_file)) files_->RemoveIfExists(race_file);
    } else {
      files_->RemoveStaleTemporaryFiles();
      console_.WriteText("Done", true);
      console_.PauseSeconds(1);
      console_.ClearScreen();
      console_.SetTextMode();
    }
  }
  exit_status_ = kExitCleanedUp;
  return Stage::kEnd;
}

ProgramFlow::Stage ProgramFlow::ErrorTrap(const RunError& error) {
  const int code = error.code();
  if (code == kOverflow) {
    waiting_error_ = error;
    ShowOverflowWarning(console_);
    waiting_error_.reset();
    return Stage::kRescan;
  }
  if (code == kFileNotFound && cleaning_up_) return Stage::kCleanUp;  // the next step
  std::fprintf(stderr, "%s\n", ErrorLine(code, error.detail()).c_str());
  exit_status_ = kExitErrorScreen;
  waiting_error_ = error;
  ShowErrorScreen(console_, code, maintainer_contact_);
  waiting_error_.reset();
  return Stage::kEnd;
}

bool ProgramFlow::ReportWaitingError() const {
  if (!waiting_error_) return false;
  // The error screen's own line is already out.
  if (waiting_error_->code() == kOverflow) {
    std::fprintf(stderr, "%s\n", ErrorLine(kOverflow, waiting_error_->detail()).c_str());
  }
  return true;
}

void ProgramFlow::ShowAnotherInstance() {
  const std::string message = "Another Quillmark is working in this folder.";
  std::fprintf(stderr, "quillmark: %s\n", message.c_str());
  ShowBellMessage(console_, {message}, 16, 15);
}

}  // namespace qm
