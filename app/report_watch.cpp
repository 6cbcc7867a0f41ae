#include "app/report_watch.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>

#include "app/exit_status.h"
#include "app/report_command.h"
#include "app/result_races.h"
#include "base/ascii.h"
#include "discovery/standings_listing.h"
#include "files/files.h"
#include "files/folder_watch.h"
#include "files/stop_signals.h"
#include "season/rules.h"

namespace qm {

namespace {

// Changes closer together than this make one publish: a folder copied in,
// or a file saved by an editor that writes it in several steps.
constexpr int kSettleMs = 500;

// The files a publish reads: standings files, the sims' result files and the
// settings file, but never a file of the program's own when it publishes
// into the season folder.
bool IsWatchedName(std::string_view name, const std::vector<std::string>& own_outputs) {
  if (std::find(own_outputs.begin(), own_outputs.end(), name) != own_outputs.end()) return false;
  return EqualsNoCase(name, kRulesFile) || !IsProgramsOwnFile(name);
}

// "2026-05-02 21:14:07", local time.
std::string TimeNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
#ifdef _WIN32
  ::localtime_s(&local, &now);
#else
  ::localtime_r(&now, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// "2026-05-02 21:14:07 published 16 files in /srv/league after WEEK03.STN".
std::string PublishLine(const DataFiles& output, size_t files,
                        const std::vector<std::string>& changed) {
  std::string line = TimeNow() + " published " + std::to_string(files) +
                     (files == 1 ? " file in " : " files in ") + output.DataDir();
  for (size_t i = 0; i < changed.size(); ++i) line += (i == 0 ? " after " : ", ") + changed[i];
  return line;
}

class WatchedReport {
 public:
  explicit WatchedReport(const ReportOptions& options)
      : options_(options),
        season_(DataFiles::AbsolutePath(options.season_dir), &StandingsFiles()),
        watch_(season_,
               [this](std::string_view name) { return IsWatchedName(name, own_outputs_); }) {}

  int Run() {
    const int first = Publish(options_, {});
    if (first == kExitUsage) return first;
    while (const std::optional<std::vector<std::string>> changed =
               watch_.WaitForChange(kSettleMs)) {
      ReportOptions again = options_;
      again.races_may_go = true;
      Publish(again, *changed);
    }
    return kExitReportWritten;
  }

 private:
  int Publish(const ReportOptions& options, const std::vector<std::string>& changed) {
    const int status =
        PublishReport(options, [&](const DataFiles& output, const std::vector<std::string>& names) {
          own_outputs_ = output.IsSameFolder(season_) ? names : std::vector<std::string>{};
          if (options_.verbose)
            std::cout << PublishLine(output, names.size(), changed) << std::endl;
        });
    if (status == kExitReportFailed) {
      PrintError("not published; the files published before stay until the next change");
    }
    return status;
  }

  const ReportOptions& options_;
  DataFiles season_;
  std::vector<std::string> own_outputs_;
  FolderWatch watch_;
};

}  // namespace

int WatchReport(const ReportOptions& options) {
  CatchStopSignals();
  return WatchedReport(options).Run();
}

}  // namespace qm
