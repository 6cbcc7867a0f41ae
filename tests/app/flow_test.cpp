// The program flow run in this process on the headless host, so that the
// screens it shows while it pauses or waits for a key can be looked at pixel
// by pixel: start-up, the clean-up screen and the error trap's two screens.
#include "app/flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/gcc12_restrict.h"
#include "host/headless/scripted_host.h"
#include "tests/app/bad_rules.h"
#include "tests/app/season_dir.h"
#include "tests/readers/reader_fixtures.h"
#include "tests/support/cells.h"
#include "tests/support/clicks.h"

namespace qm::testing {
namespace {

// Keeps what the screen showed at every pause and wait for a key, and whether
// the pointer was shown at every poll.
class RecordingHost : public ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;
  struct Shown {
    Display display;
    int seconds;  // -1: a wait for a key
  };
  PointerPoll Poll(const Display& display, bool pointer_visible) override {
    pointer_shown.push_back(pointer_visible);
    background_at_polls.insert(display.color0_value);
    return ScriptedHost::Poll(display, pointer_visible);
  }
  void PauseSeconds(const Display& display, int seconds) override {
    shown.push_back({display, seconds});
    ScriptedHost::PauseSeconds(display, seconds);
  }
  void WaitForKey(const Display& display) override {
    shown.push_back({display, -1});
    ScriptedHost::WaitForKey(display);
  }
  std::vector<Shown> shown;
  std::vector<bool> pointer_shown;
  std::set<int> background_at_polls;
};

struct FlowRun {
  explicit FlowRun(const std::string& script) : host(ParseScript(script)), console(host) {}
  // Runs the whole program with `dir` as the working directory; -1 when the
  // script ran out first.
  int In(const SeasonDir& dir) {
    struct WorkingDirectory {
      explicit WorkingDirectory(const std::string& path) { std::filesystem::current_path(path); }
      ~WorkingDirectory() { std::filesystem::current_path(started_in); }
      std::filesystem::path started_in = std::filesystem::current_path();
    } working_directory(dir.path());
    try {
      return ProgramFlow(console, "maintainer@example.org").Run();
    } catch (const ScriptExhausted&) {
      return -1;
    }
  }
  RecordingHost host;
  Console console;
};

TEST(ProgramFlow, StartsInGraphicsModeAndEndsThroughTheCleanUp) {
  SeasonDir dir;
  dir.Write("R01.STN", StandingsFile({{1, 1, "Avery Ashgrove", 10, 10}}));
  FlowRun run(kSelectionExit);
  ASSERT_EQ(run.In(dir), kExitCleanedUp);

  EXPECT_EQ(run.host.pointer_ratio_h(), 4);
  EXPECT_EQ(run.host.pointer_ratio_v(), 8);
  EXPECT_EQ(run.host.pointer_shown, std::vector<bool>{true});  // shown once drawn
  EXPECT_EQ(run.host.background_at_polls, std::set<int>{9});
  const std::string folder = std::filesystem::path(dir.path()).filename().string();
  EXPECT_EQ(run.host.title(), "Quillmark \u2014 " + folder);

  // The Exit press, then the clean-up screen for a second.
  ASSERT_EQ(run.host.shown.size(), 2u);
  const RecordingHost::Shown& cleaning = run.host.shown[1];
  EXPECT_EQ(cleaning.seconds, 1);
  EXPECT_FALSE(cleaning.display.text_mode);
  EXPECT_EQ(GridRow(cleaning.display, 12),
            std::string(22, ' ') + "Cleaning up temporary files.....Done" + std::string(22, ' '));
  for (int row = 1; row <= kTextRows; ++row) {
    if (row != 12) {
      EXPECT_EQ(GridRow(cleaning.display, row), std::string(80, ' ')) << row;
    }
  }
  EXPECT_EQ(CellColors(cleaning.display, 12, 55), (std::set<int>{0, 7}));

  // Ends in the text mode on a blank screen.
  const Display& last = run.console.display();
  EXPECT_TRUE(last.text_mode);
  for (int row = 1; row <= kTextRows; ++row) EXPECT_EQ(GridRow(last, row), std::string(80, ' '));
}

// On the selection screen a button shows a long name by its alias, and the
// title names the race under the pointer in full: a sim's race by its name,
// a standings file by its name on disk.
TEST(ProgramFlow, TheTitleNamesTheRaceUnderThePointerInFull) {
  SeasonDir dir;
  dir.Write("race_weekend.xml", ReaderFixture("rfactor2/race_weekend.xml"));
  dir.Write("Riverside500.STN", StandingsFile({{1, 1, "Avery Ashgrove", 10, 10}}));
  const std::string folder = std::filesystem::path(dir.path()).filename().string();
  struct Case {
    int button;
    std::string alias, name;
  };
  const Case cases[] = {{2, "RACE_W~2", "race_weekend Race2"}, {3, "RIVERS~1", "Riverside500.STN"}};
  for (const Case& c : cases) {
    const std::string over = "move " + std::to_string(40 + 80 * (c.button - 1)) + " 48\n";
    FlowRun run(over);
    ASSERT_EQ(run.In(dir), -1);
    EXPECT_EQ(GridRow(run.console.display(), 4).substr(10 * (c.button - 1) + 1, 8), c.alias);
    EXPECT_EQ(run.host.title(), "Quillmark \u2014 " + folder + " \u2014 " + c.name);
  }
}

TEST(ProgramFlow, OnlyAScanThatFindsNothingRingsTheBell) {
  SeasonDir empty, one_race;
  one_race.Write("R01.STN", StandingsFile({{1, 1, "Avery Ashgrove", 10, 10}}));
  for (const auto& [dir, bells] : {std::pair{&empty, 1}, std::pair{&one_race, 0}}) {
    FlowRun run(kSelectionExit);
    ASSERT_EQ(run.In(*dir), kExitCleanedUp);
    EXPECT_EQ(run.host.bell_count(), bells) << dir->path();
  }
}

// The two screens of the error trap, as they stand while they wait for a key.
QM_FALSE_RESTRICT_BEGIN  // "literal" + std::string at -O3
TEST(ProgramFlow, ErrorTrapScreens) {
  struct Cell {
    int row, col;
    std::set<int> colors;
  };
  struct Case {
    const char* what;
    std::vector<std::string> standings;  // one per file
    int status;
    bool text_mode;
    std::vector<std::pair<int, std::string>> rows;  // row, whole grid line
    std::vector<Cell> cells;
  };
  auto at = [](int col, const std::string& text) {
    std::string line = std::string(col - 1, ' ') + text;
    return line + std::string(80 - line.size(), ' ');
  };
  const std::vector<Case> cases = {
      {"overflow: a warning in the graphics mode, then a fresh selection",
       std::vector<std::string>(178, StandingsFile({{1, 1, "Avery Ashgrove", 1, 1}})),
       kExitCleanedUp,
       false,
       {{6, at(37, "WARNING")},
        {7, at(1, "")},
        {8, at(19, "An overflow error occured.  This is caused by")},
        {12, at(19, "Please select fewer files to gather points from.")},
        {15, at(25, "Press any key to continue . . .")}},
       {{6, 37, {0, 15}}, {8, 19, {0, 7}}, {15, 25, {0, 7}}}},
      {"input past end (a standings file of two lines): the error screen in the text mode",
       {"Title\r\nTrack\r\n"},
       kExitErrorScreen,
       true,
       {{1, at(1, "")},
        {2, at(1, "Error# = 62 ")},
        {4, at(1, "Please report this bug by sending e-mail to:")},
        {6, at(1, "maintainer@example.org")},
        {9, at(1, "Please include what you were trying to do when this error occured.")},
        {14, at(1, "Press any key to continue . . .")}},
       // Light grey on red up to the blank after the number, then black.
       {{2, 1, {4, 7}}, {2, 9, {4}}, {2, 12, {4}}, {2, 13, {0}}, {4, 1, {0, 7}}, {14, 1, {0, 7}}}},
  };
  for (const Case& c : cases) {
    SeasonDir dir;
    for (size_t i = 0; i < c.standings.size(); ++i) {
      dir.Write("W" + std::to_string(100 + i) + ".STN", c.standings[i]);
    }
    FlowRun run(std::string(kSelectAll) + kCalculate + "key A\n" + kSelectionExit);
    EXPECT_EQ(run.In(dir), c.status) << c.what;
    auto wait = std::find_if(run.host.shown.begin(), run.host.shown.end(),
                             [](const RecordingHost::Shown& shown) { return shown.seconds < 0; });
    ASSERT_NE(wait, run.host.shown.end()) << c.what;
    const Display& trap = wait->display;
    EXPECT_EQ(trap.text_mode, c.text_mode) << c.what;
    for (const auto& [row, line] : c.rows) EXPECT_EQ(GridRow(trap, row), line) << c.what;
    for (const Cell& cell : c.cells) {
      EXPECT_EQ(CellColors(trap, cell.row, cell.col), cell.colors)
          << c.what << " at " << cell.row << "," << cell.col;
    }
    EXPECT_EQ(run.host.bell_count(), 1) << c.what;
  }
}
QM_FALSE_RESTRICT_END

// A settings file that cannot be used: its message in place of the one for
// files in no proper format, from row 16 on and broken at the last blank that
// fits a row, then a fresh selection; nothing is calculated.
TEST(ProgramFlow, BadRulesShowTheirMessageThenAFreshSelection) {
  for (const BadRules& c : BadRulesCases()) {
    SeasonDir dir;
    dir.Write("R01.STN", StandingsFile({{1, 1, "Avery Ashgrove", 10, 10}}));
    dir.Write("quillmark.toml", c.rules);
    FlowRun run(std::string(kSelectAll) + kCalculate + "grid fresh.grid\n" + kSelectionExit);
    ASSERT_EQ(run.In(dir), kExitCleanedUp) << c.rules;
    auto pause = std::find_if(run.host.shown.begin(), run.host.shown.end(),
                              [](const RecordingHost::Shown& shown) { return shown.seconds == 5; });
    ASSERT_NE(pause, run.host.shown.end()) << c.rules;
    for (int row = 1; row <= kTextRows; ++row) {
      const size_t line = static_cast<size_t>(row - 16);
      std::string expected = line < c.rows.size() ? c.rows[line] : "";
      expected.resize(80, ' ');
      EXPECT_EQ(GridRow(pause->display, row), expected) << c.rules << " row " << row;
    }
    EXPECT_EQ(CellColors(pause->display, 16, 1), (std::set<int>{0, 15}));
    EXPECT_EQ(run.host.bell_count(), 1) << c.rules;
    EXPECT_FALSE(dir.Exists("HISTORY.TXT")) << c.rules;
    // The fresh selection offers the race again, chosen by nobody.
    EXPECT_EQ(dir.GridLines("fresh.grid")[3].substr(1, 3), "R01");
  }
}

}  // namespace
}  // namespace qm::testing
