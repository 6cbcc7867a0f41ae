// The results screen run on the headless host over a season written to a
// temporary data directory.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "files/files.h"
#include "host/headless/scripted_host.h"
#include "results/results_screen.h"
#include "season/season.h"
#include "tests/reports/season_fixture.h"
#include "tests/support/cells.h"
#include "tests/support/clicks.h"

namespace qm::testing {

// A pixel inside the solid body of each arrow image.
constexpr int kPointsArrowX = 595, kCategoryArrowX = 529;
constexpr int kUpArrowBodyY = 88, kDownArrowBodyY = 244;

inline std::string TrimmedRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class ResultsRun {
 public:
  explicit ResultsRun(const SeasonTable& table, int16_t bonus_awarded = 15)
      : files_(dir_.path()), bonus_awarded_(bonus_awarded) {
    dir_.WriteSeason(table);
  }

  // A script step that keeps the grid as the screen shows it at the next poll.
  std::string Snap(const std::string& name) const {
    return "grid " + dir_.File(name + ".grid") + "\n";
  }

  // Runs the screen from ShowResults on view 1; nullopt when the script ran
  // out while the screen polled.
  std::optional<ResultsExit> Run(const std::string& script) {
    host_ = std::make_unique<ScriptedHost>(ParseScript(script));
    console_ = std::make_unique<Console>(*host_);
    console_->SetGraphicsMode();
    try {
      return RunResultsScreen(*console_, files_, SeasonScoring{bonus_awarded_});
    } catch (const ScriptExhausted&) {
      return std::nullopt;
    }
  }

  // Text row `row` of the screen as the run left it, without trailing blanks.
  std::string Row(int row) const { return TrimmedRight(GridRow(display(), row)); }
  // Text row `row` (1..25) of a snapshot, without trailing blanks.
  std::string SnapRow(const std::string& name, int row) const {
    const std::string grid = dir_.Read(name + ".grid");
    return TrimmedRight(grid.substr((row - 1) * (kTextCols + 1), kTextCols));
  }

  const Display& display() const { return console_->display(); }
  const ScriptedHost& host() const { return *host_; }
  const DataDir& dir() const { return dir_; }
  const DataFiles& files() const { return files_; }

 private:
  DataDir dir_;
  DataFiles files_;
  int16_t bonus_awarded_;
  std::unique_ptr<ScriptedHost> host_;
  std::unique_ptr<Console> console_;
};

// `count` drivers "driver 01" ... in file order, each with one start; `fill`
// sets the rest of driver k (from 1).
template <typename Fill>
SeasonTable Drivers(int count, Fill fill, int16_t total_races = 4, int16_t total_laps = 800) {
  SeasonTable table;
  table.total_races = total_races;
  table.total_laps = total_laps;
  for (int k = 1; k <= count; ++k) {
    SeasonRow row{.driver_name = (k < 10 ? "driver 0" : "driver ") + std::to_string(k),
                  .starts = 1};
    fill(k, row);
    table.rows.push_back(row);
  }
  return table;
}

}  // namespace qm::testing
