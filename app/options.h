// The command line: no arguments for the interactive program, one of the
// automation, help and version options, or the report command.
#pragma once

#include <string>
#include <vector>

namespace qm {

// `quillmark report`: a season computed from a folder's standings files and
// written in the chosen formats.
struct ReportOptions {
  std::string season_dir;            // -C; empty: the working directory
  std::string output_dir;            // -o; empty: the season folder
  std::vector<std::string> formats;  // -f, in the order given, each once; may be empty
  bool verbose = false;              // -v
  bool watch = false;                // --watch: publish again at every change until stopped
  std::vector<std::string> races;    // in the order they are scored
  // A race given that the folder no longer holds is left out with a warning
  // instead of being bad usage (the publishes of --watch after the first).
  bool races_may_go = false;
};

struct Options {
  enum class Mode {
    kInteractive,
    kScript,
    kHelp,
    kVersion,
    kReport,
    kRules,
    kRaces,
    kReportHelp,
    kUsageError
  };
  Mode mode = Mode::kInteractive;
  std::string script_path;  // kScript
  ReportOptions report;     // kReport
  std::string rules_dir;    // kRules, kRaces: -C; empty: the working directory
  std::string error;        // kUsageError
  std::string help;         // kReportHelp (report or rules); kUsageError: shown after it
};

Options ParseOptions(const std::vector<std::string>& args);

// The formats of the report command, in the order they are written.
const std::vector<std::string>& ReportFormats();

std::string UsageText();

// The report command's usage line and where its help is, for a usage error
// found after the arguments were parsed.
std::string ReportUsageHint();

}  // namespace qm
