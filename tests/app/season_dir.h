// A scratch season folder for tests that run the whole program, and the
// standings files they put in it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace qm::testing {

class SeasonDir : public ScratchDir {
 public:
  struct Outcome {
    int status = -1;
    std::string out, err;
  };
  // Runs quillmark with `args` (words for the shell) in this folder, with no
  // input.
  Outcome Run(const std::string& args) const;
  // Runs quillmark --script in this folder; returns its exit status.
  int RunScript(const std::string& script, std::string* stderr_text = nullptr) const;
  // Starts quillmark --script in this folder and returns at once.
  pid_t StartScript(const std::string& script) const;
  // Starts quillmark with `args` in this folder, with no input, its output
  // in stdout.txt and stderr.txt and the stop signals at their defaults;
  // returns at once.
  pid_t Start(const std::vector<std::string>& args) const;
  // Waits for a started run; returns its exit status, or -1 when a signal
  // ended it.
  static int WaitForExit(pid_t pid);
  // The grid file a script wrote, as 25 lines.
  std::vector<std::string> GridLines(const std::string& name) const;
};

struct Car {
  int finish;
  int start;
  std::string name;
  int laps_run;
  int laps_led;
  std::string status = "Running";
};

// A standings file: three title lines, the heading on line 4, one line per car.
std::string StandingsFile(const std::vector<Car>& cars);

// The standard output of a shell command, and its exit status (-1 when it
// did not exit) when `status` is given.
std::string Shell(const std::string& command, int* status = nullptr);
// True when the shell command succeeds; its output is thrown away.
bool Runs(const std::string& command);

// Copies the standings files of the sample season (data/sample) into `folder`.
void CopySample(const std::string& folder);

// Runs headless Chromium with `args` (words for the shell) and returns its
// standard output; its home, settings and cache are the folder "chromium" of
// `dir`, its messages go to chromium.log there. Callers skip their test when
// `command -v chromium` fails.
std::string Chromium(const ScratchDir& dir, const std::string& args);

// An empty 80 x 25 grid with `texts` placed at their (row, col).
struct GridText {
  int row, col;
  std::string text;
};
std::vector<std::string> ExpectedGrid(const std::vector<GridText>& texts);

}  // namespace qm::testing
