// The program flow: start-up, the stages of a run and the transfers between
// them, the clean-up at the end, and the one error trap.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/exit_status.h"
#include "app/result_races.h"
#include "base/run_error.h"
#include "console/screen.h"
#include "files/files.h"
#include "season/calculation.h"
#include "season/rules.h"

namespace qm {

class ProgramFlow {
 public:
  // `echo_messages` also prints the message of a bad settings file on stderr
  // (the automation mode, where nobody watches the screen).
  ProgramFlow(Console& console, std::string maintainer_contact, bool echo_messages = false);

  // Runs the program from start-up to its end; returns the exit status.
  int Run();
  // For a run whose input ran out inside Run: true when the error screen or
  // the overflow warning waited for a key; the warning's error line is
  // printed on stderr then (the error screen printed its own).
  bool ReportWaitingError() const;

 private:
  enum class Stage { kStartUp, kRescan, kCalculate, kResults, kCleanUp, kEnd };

  Stage RunStage(Stage stage);
  Stage StartUp();
  Stage Rescan();
  Stage Calculate();
  Stage Results();
  Stage CleanUp();
  std::vector<std::string> OfferedNames(const std::vector<std::string>& found) const;
  std::vector<RaceSource> ValidatedRaces();
  Stage BeginCleanUp();  // the clean-up stage from its first step

  // The error trap: decides by the code where the run goes on.
  Stage ErrorTrap(const RunError& error);
  void ShowAnotherInstance();
  void Warn(const std::vector<std::string>& warnings) const;
  void SaveExports() const;

  Console& console_;
  std::string maintainer_contact_;
  std::unique_ptr<DataFiles> files_;       // in DataDir, from start-up on
  std::vector<std::string> chosen_files_;  // the buttons' names, in order of choice
  FolderResults results_;                  // the folder's result files at the last scan
  std::vector<OfferedRace> offered_;       // in the selection screen's order
  std::vector<OfferedRace> chosen_races_;  // in order of choice
  bool echo_messages_ = false;
  Rules rules_;  // as read by the last Calculate Points
  // The season of the last Calculate Points for the formats of the rules'
  // exports; none when they name no format.
  std::optional<ComputedSeason> exported_season_;
  SeasonScoring scoring_;
  bool cleaning_up_ = false;  // the clean-up has begun: a file not found goes on to its next step
  int clean_up_step_ = 0;     // the next step of the clean-up stage
  // The folder's entries as the clean-up's first race file step found them:
  // a race file that is not among them needs no deletion.
  std::unordered_set<std::string> clean_up_entries_;
  int exit_status_ = kExitCleanedUp;
  std::optional<RunError> waiting_error_;  // its screen waits for a key
  bool told_file_limit_ = false;
};

}  // namespace qm
