// The command line: no arguments for the interactive program, or one of the
// automation, help and version options.
#pragma once

#include <string>
#include <vector>

namespace qm {

struct Options {
  enum class Mode { kInteractive, kScript, kHelp, kVersion, kUsageError };
  Mode mode = Mode::kInteractive;
  std::string script_path;  // kScript
  std::string error;        // kUsageError
};

Options ParseOptions(const std::vector<std::string>& args);

// Exit statuses beyond those of a run.
constexpr int kExitUsage = 2;       // bad usage, bad script line, no display
constexpr int kExitScriptDone = 3;  // the script ran out

std::string UsageText();

}  // namespace qm
