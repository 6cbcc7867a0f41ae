// Moving about the results screen: the list window and its arrows, the tabs,
// the saves and the two ways out.
#include "results/results_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "reports/report_files.h"
#include "tests/results/results_run.h"
#include "tests/support/crlf_lines.h"
#include "tests/support/line_builder.h"

namespace qm {
namespace {

using testing::ClickAt;
using testing::DataDir;
using testing::Drivers;
using testing::ResultsRun;
using testing::Tab;

// Spells a driver's name as the Drivers fixture does. Two digits keep names up to driver 99 at
// nine characters, the length the row checks cut out.
std::string Name(int k) { return (k < 10 ? "driver 0" : "driver ") + std::to_string(k); }

// One script and the list position it should end in. The remaining rows follow from first_shown,
// because these tables list their drivers in ascending number.
struct WindowCase {
  const char* what;
  std::string script;
  int first_shown;  // driver number of the first list row
};

// Checks rows 7 to 18 hold drivers first..first+11 (names at `name_col`), row
// 19 nothing.
void ExpectWindow(const ResultsRun& run, int name_col, const WindowCase& c) {
  // Screen columns count from 1 and string positions from 0, hence name_col - 1.
  EXPECT_EQ(run.Row(7).substr(name_col - 1, 9), Name(c.first_shown)) << c.what;
  // The window is twelve rows high, so its last row holds the driver eleven after the first.
  EXPECT_EQ(run.Row(18).substr(name_col - 1, 9), Name(c.first_shown + 11)) << c.what;
  EXPECT_EQ(run.Row(19), "") << c.what;
}

TEST(ResultsScreen, StandingsWindowMovesOneRowAndStopsAtTheEnds) {
  using namespace testing;
  // Points fall as the number rises (199, 198, ... 187), so driver k stands in place k. Thirteen
  // drivers in a window of twelve rows leave just two positions, starting at driver 1 or driver 2.
  const SeasonTable table =
      Drivers(13, [](int k, SeasonRow& row) { row.points = static_cast<int16_t>(200 - k); });
  // In a hold step the numbers are x, y, button and polls, with 1 for the left button and 2 for
  // the right. Holding the right button repeats the move, while holding the left does nothing.
  // Clicking the tab already shown keeps the scrolled window, but leaving for another tab and
  // coming back starts at the top.
  const WindowCase cases[] = {
      {"opened", "", 1},
      {"down", kPointsDown, 2},
      {"down at the end", kPointsDown + kPointsDown, 2},
      {"down, up", kPointsDown + kPointsUp, 1},
      {"up at the top", kPointsUp, 1},
      {"right button held over down", "hold 595 244 2 5\n", 2},
      {"right button held over down, then up", "hold 595 244 2 1\nhold 595 90 2 3\n", 1},
      {"left button held", "hold 595 244 1 5\n", 1},
      {"corner of the down area", ClickAt(605, 249), 2},
      {"beside the down area", ClickAt(606, 244) + ClickAt(595, 250) + ClickAt(584, 244), 1},
      {"corner of the up area", kPointsDown + ClickAt(585, 85), 1},
      {"beside the up area, between the tabs",
       kPointsDown + ClickAt(595, 96) + ClickAt(595, 84) + ClickAt(140, 301) + ClickAt(79, 308) +
           ClickAt(79, 322) + ClickAt(79, 336),
       2},
      {"the category arrows' place", ClickAt(529, 244), 1},
      {"keys", "key 2\nkey N\n", 1},
      {"the tab shown: nothing redrawn", kPointsDown + Tab(1), 2},
      {"another tab and back: reloaded", kPointsDown + Tab(2) + Tab(1), 1},
  };
  for (const WindowCase& c : cases) {
    // A new run per case gives it its own data directory and a window at the top, so no case
    // depends on the one before.
    ResultsRun run(table);
    // An empty result means the screen was still polling when the script ended, so none of these
    // steps closed it.
    EXPECT_FALSE(run.Run(c.script)) << c.what;
    ExpectWindow(run, 11, c);
    // Both arrows stay drawn at either end of the list; reaching an end stops the movement but
    // does not hide the arrow.
    EXPECT_EQ(run.display().Pixel(kPointsArrowX, kUpArrowBodyY), 7) << c.what;
    EXPECT_EQ(run.display().Pixel(kPointsArrowX, kDownArrowBodyY), 7) << c.what;
  }
}

TEST(ResultsScreen, CategoryWindowScrollsThroughTheListedDriversOnly) {
  using namespace testing;
  // Drivers 2 to 21 ran laps, most first; driver 1 none, so the list moves
  // every row of the table up.
  const SeasonTable table = Drivers(
      21, [](int k, SeasonRow& row) { row.laps_run = static_cast<int16_t>(k == 1 ? 0 : 100 - k); });
  // Twenty listed drivers in twelve rows give nine positions, with first drivers 2 to 10. Three
  // polls of the right button move three rows, 2 to 5. Thirty polls are far more than the eight
  // steps there are, so they check that the window stops at 10, where row 18 holds driver 21.
  const WindowCase cases[] = {
      {"opened", "", 2},
      {"down twice", kCategoryDown + kCategoryDown, 4},
      {"down, up", kCategoryDown + kCategoryUp, 2},
      {"right button held 3 polls", "hold 529 244 2 3\n", 5},
      {"right button held to the end", "hold 529 244 2 30\n", 10},
      {"to the end and back", "hold 529 244 2 30\nhold 529 90 2 30\n", 2},
      {"left button held", "hold 529 244 1 3\n", 2},
      {"the standings arrows' place", ClickAt(595, 244), 2},
  };
  for (const WindowCase& c : cases) {
    ResultsRun run(table);
    // View 9 is opened first, because the screen starts on the standings, whose arrows stand at
    // another x.
    EXPECT_FALSE(run.Run(Tab(9) + c.script)) << c.what;
    ExpectWindow(run, 17, c);
    EXPECT_EQ(run.display().Pixel(kCategoryArrowX, kUpArrowBodyY), 7) << c.what;
    EXPECT_EQ(run.display().Pixel(kCategoryArrowX, kDownArrowBodyY), 7) << c.what;
  }
}

TEST(ResultsScreen, TwelveRowsHaveNoArrows) {
  using namespace testing;
  // 12 drivers in the standings; 12 of 13 in the Laps Run list.
  ResultsRun points(
      Drivers(12, [](int k, SeasonRow& row) { row.points = static_cast<int16_t>(200 - k); }));
  EXPECT_FALSE(points.Run(kPointsDown));
  ResultsRun laps(Drivers(13, [](int k, SeasonRow& row) {
    // Driver 13 gets no laps and drops out of the list. The arrows must therefore depend on the
    // twelve listed drivers, not on the thirteen in the table.
    row.laps_run = static_cast<int16_t>(k <= 12 ? 100 - k : 0);
  }));
  EXPECT_FALSE(laps.Run(Tab(9) + kCategoryDown));
  // The first entry names its type so that the element type can be deduced; the second is then
  // converted to it. Pointers are used because the runs are inspected in place, not copied.
  for (const auto& [run, name_col, arrow_x] :
       {std::tuple{&points, 11, kPointsArrowX}, {&laps, 17, kCategoryArrowX}}) {
    EXPECT_EQ(run->Row(7).substr(name_col - 1, 9), Name(1));
    EXPECT_EQ(run->Row(18).substr(name_col - 1, 9), Name(12));
    EXPECT_EQ(run->Row(19), "");
    // Colour 0 where the arrow bodies would be shows that they were not drawn; the tests with
    // scrolling lists find colour 7 at the same pixels.
    EXPECT_EQ(run->display().Pixel(arrow_x, kUpArrowBodyY), 0);
    EXPECT_EQ(run->display().Pixel(arrow_x, kDownArrowBodyY), 0);
  }
}

TEST(ResultsScreen, SwitchingViewsClearsTheScreenAndReloadsTheTable) {
  using namespace testing;
  const SeasonTable table = Drivers(4, [](int k, SeasonRow& row) {
    row.points = static_cast<int16_t>(100 - k);
    // Drivers 1 and 3 get one win, drivers 2 and 4 none, so the Wins list is two rows shorter than
    // the standings.
    row.wins = static_cast<int16_t>(k % 2);
  });
  // View 8's "Percent  of" on row 4 is gone in view 4.
  ResultsRun cleared(table);
  EXPECT_FALSE(cleared.Run(Tab(8) + Tab(4)));
  EXPECT_EQ(cleared.Row(4), testing::Line({{33, "Total Races: 4"}}));

  // The Wins list dropped drivers 2 and 4; the standings have them again.
  ResultsRun reloaded(table);
  // The snapshot has to come between the two tabs, since the final screen shows only the
  // standings. Row 9 is the first row after the two winners.
  EXPECT_FALSE(reloaded.Run(Tab(6) + reloaded.Snap("wins") + Tab(1)));
  EXPECT_EQ(reloaded.SnapRow("wins", 9), "");
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(reloaded.Row(6 + k).substr(10, 9), Name(k));

  // The Driver view opens on the leader again.
  ResultsRun driver(table);
  // Next moves to driver 02 before the view is left, so seeing driver 01 afterwards shows that the
  // page's position was reset and not remembered.
  EXPECT_FALSE(driver.Run(Tab(13) + kNextDriver + Tab(1) + Tab(13)));
  EXPECT_EQ(driver.Row(6), testing::Line({{30, "Driver: driver 01"}}));
}

// Every control acts on the four corners of its click area and on no pixel
// just outside it.
TEST(ResultsScreen, ClickAreasHoldTheirEdgesAndNothingBeyond) {
  using namespace testing;
  using Acted = std::function<bool(const ResultsRun&, std::optional<ResultsExit>)>;
  // The bounds are inclusive: x0, x1, y0 and y1 are the outermost pixels that still act. The
  // opening script brings up the view with the control, and acted decides from the finished run
  // whether the click took effect.
  struct Case {
    std::string what, opening;
    int x0, x1, y0, y1;
    Acted acted;
  };
  std::vector<Case> cases;
  // Left and top edges of the tabs, five to a row, 120 pixels apart across and 14 down. The third
  // row has three tabs; New Files and Exit take its last two places.
  const int tab_areas[13][2] = {{24, 295}, {144, 295}, {264, 295}, {384, 295}, {504, 295},
                                {24, 309}, {144, 309}, {264, 309}, {384, 309}, {504, 309},
                                {24, 323}, {144, 323}, {264, 323}};
  for (int tab = 1; tab <= 13; ++tab) {
    const auto [x0, y0] = tab_areas[tab - 1];
    // The top edge of a tab's image turns colour 1 when it is drawn sunken.
    const int edge_x = x0 + 101, edge_y = y0 - 1;
    // Tab 1 is already sunken when the screen opens, so a click on it could not be told from no
    // click. Opening view 2 first raises it. The check captures copies of the edge position, as it
    // runs after this loop has ended.
    cases.push_back({"tab " + std::to_string(tab), tab == 1 ? Tab(2) : "", x0, x0 + 110, y0,
                     y0 + 12, [=](const ResultsRun& run, std::optional<ResultsExit>) {
                       return run.display().Pixel(edge_x, edge_y) == 1;
                     }});
  }
  auto wrote = [](const char* file) {
    return
        [=](const ResultsRun& run, std::optional<ResultsExit>) { return run.files().Exists(file); };
  };
  auto left_by = [](ResultsExit exit) {
    return [=](const ResultsRun&, std::optional<ResultsExit> result) { return result == exit; };
  };
  // Reads the place at the end of row 8 of the Driver page, where "Pos = 1" means that the click
  // did nothing.
  auto shows_place = [](const char* pos) {
    return [=](const ResultsRun& run, std::optional<ResultsExit>) {
      return run.Row(8).ends_with(pos);
    };
  };
  cases.push_back({"Save Selected", "", 195, 305, 266, 278, wrote("POINTS.TXT")});
  cases.push_back({"Save All", "", 321, 429, 266, 278, wrote("SUMMARY.TXT")});
  cases.push_back({"New Files", "", 384, 494, 323, 335, left_by(ResultsExit::kNewFiles)});
  cases.push_back({"Exit", "", 504, 614, 323, 335, left_by(ResultsExit::kExit)});
  cases.push_back({"Previous", Tab(13), 236, 308, 266, 276, shows_place("Pos = 3")});
  cases.push_back({"Next", Tab(13), 329, 401, 266, 276, shows_place("Pos = 2")});

  // Three drivers are the fewest that tell Previous from Next: from the leader, Previous wraps to
  // place 3 and Next goes to place 2. With two drivers both would show place 2.
  const SeasonTable table =
      Drivers(3, [](int k, SeasonRow& row) { row.points = static_cast<int16_t>(10 - k); });
  for (const Case& c : cases) {
    const std::pair<int, int> inside[] = {{c.x0, c.y0}, {c.x1, c.y0}, {c.x0, c.y1}, {c.x1, c.y1}};
    // Each point is one pixel beyond a different side: left, right, top and bottom. The other
    // coordinate stays on an edge of the area, so only that one step takes the click outside.
    const std::pair<int, int> outside[] = {
        {c.x0 - 1, c.y0}, {c.x1 + 1, c.y1}, {c.x0, c.y0 - 1}, {c.x1, c.y1 + 1}};
    for (const auto& [points, acts] : {std::pair{&inside, true}, {&outside, false}}) {
      for (const auto& [x, y] : *points) {
        // Saves leave files behind and the exits end the run, so every click needs a fresh screen
        // and directory.
        ResultsRun run(table);
        const std::optional<ResultsExit> exit = run.Run(c.opening + ClickAt(x, y));
        EXPECT_EQ(c.acted(run, exit), acts) << c.what << " at " << x << "," << y;
      }
    }
  }
}

// The listing of a data directory, without the snapshots.
std::set<std::string> FileNames(const DataDir& dir) {
  std::set<std::string> names = dir.Names();
  std::erase_if(names, [](const std::string& name) { return name.ends_with(".grid"); });
  return names;
}

TEST(ResultsScreen, SaveSelectedWritesTheWholeListWhateverTheWindow) {
  using namespace testing;
  const SeasonTable table = Drivers(21, [](int k, SeasonRow& row) {
    row.points = static_cast<int16_t>(200 - k);
    row.laps_run = static_cast<int16_t>(k == 1 ? 0 : 100 - k);
  });
  struct Case {
    int view;
    const char* file;
    std::string scroll;
    std::vector<SeasonRow> list;
    int name_col, first_listed;
  };
  // The standings list can be the table itself, as its points already descend in file order. View
  // 9 needs the filtered list, in which driver 1, without laps, is missing and driver 2 comes
  // first.
  const Case cases[] = {
      {1, "POINTS.TXT", kPointsDown + kPointsDown, table.rows, 11, 1},
      {9, "LAPS_RUN.TXT", kCategoryDown + kCategoryDown,
       CategoryList(table.rows, CategoryOfView(9)), 17, 2},
  };
  for (const Case& c : cases) {
    DataDir expected;
    // Writes the reference into a directory of its own, from the full list and without a screen.
    // The figures 4, 800 and 15 match the defaults of Drivers and ResultsRun; if those change,
    // these must too.
    SaveViewReport(DataFiles(expected.path()), c.view, c.list, {4, 800, 15});
    // The unscrolled and the scrolled run must give the same bytes. A report taken from the
    // visible window would differ, as it holds 12 of the 21 or 20 drivers.
    for (const std::string& scroll : {std::string(), c.scroll}) {
      ResultsRun run(table);
      EXPECT_FALSE(run.Run(Tab(c.view) + scroll + kSaveSelected)) << c.file;
      EXPECT_EQ(run.dir().Read(c.file), expected.Read(c.file)) << c.file;
      EXPECT_EQ(FileNames(run.dir()), (std::set<std::string>{c.file, "SEASON.TXT"}));
      // Shown again from its first row, without the pause of the ways out.
      ExpectWindow(run, c.name_col, {c.file, "", c.first_listed});
      EXPECT_EQ(run.host().paused_seconds(), 0);
    }
  }
}

TEST(ResultsScreen, SaveAllWritesTheSameSummaryFromAnyView) {
  using namespace testing;
  const SeasonTable table = Drivers(21, [](int k, SeasonRow& row) {
    row.points = static_cast<int16_t>(200 - k);
    row.laps_run = static_cast<int16_t>(k == 1 ? 0 : 100 - k);
    row.bonus_points = k >= 19 ? 5 : 0;  // not enough to move them up
  });
  DataDir expected;
  expected.WriteSeason(table);
  // The summary is built from the directory, not from a list passed in, so SEASON.TXT has to be
  // written there first. The 15 is the bonus setting that ResultsRun uses by default.
  SaveSummaryReport(DataFiles(expected.path()), {15});
  struct Case {
    std::string script;
    int name_col;      // of the list rows
    int first_listed;  // the driver the view shows first
  };
  // In view 8 just drivers 19 to 21 have bonus points. They tie at 5, which leaves them in file
  // order with driver 19 first.
  const Case cases[] = {{kSaveAll, 11, 1},
                        {kPointsDown + kSaveAll, 11, 1},
                        {Tab(8) + kSaveAll, 14, 19},
                        {Tab(9) + kCategoryDown + kCategoryDown + kSaveAll, 17, 2}};
  for (const Case& c : cases) {
    ResultsRun run(table);
    EXPECT_FALSE(run.Run(c.script)) << c.script;
    EXPECT_EQ(run.dir().Read("SUMMARY.TXT"), expected.Read("SUMMARY.TXT")) << c.script;
    EXPECT_EQ(FileNames(run.dir()), (std::set<std::string>{"SEASON.TXT", "SUMMARY.TXT"}));
    // The same view again from its first row.
    EXPECT_EQ(run.Row(7).substr(c.name_col - 1, 9), Name(c.first_listed)) << c.script;
  }
}

// On every view with a report Ctrl+C copies the lines Save Selected writes
// for it, the whole list whatever the window shows, with LF line ends.
TEST(ResultsScreen, CtrlCCopiesTheReportOfEveryView) {
  using namespace testing;
  const SeasonTable table = Drivers(21, [](int k, SeasonRow& row) {
    // Every third driver gets 0, so a count list keeps 14 of the 21 drivers. That both filters the
    // list and leaves it longer than the window.
    const auto figure = [k](int base) { return static_cast<int16_t>(k % 3 == 0 ? 0 : base - k); };
    row.points = figure(300);
    row.bonus_points = figure(40);
    row.start_sum = row.finish_sum = static_cast<int16_t>(k);
    row.poles = row.wins = row.dnfs = row.top5s = row.top10s = figure(30);
    row.laps_run = row.laps_led = figure(200);
  });
  for (int view = 1; view < kDriverView; ++view) {
    ResultsRun run(table);
    // End scrolls to the last rows before the copy, so a copy of just the visible rows would lack
    // the top of the list and fail the comparison.
    EXPECT_FALSE(run.Run(Tab(view) + "key End\nkey Ctrl+C\n" + kSaveSelected)) << view;
    std::string report;
    for (const std::string& line :
         SplitCrLfLines(run.dir().Read(std::string(ViewOf(view).report_file)))) {
      report += line + "\n";
    }
    // Without this check, an empty report and an empty clipboard would agree and the test would
    // pass.
    EXPECT_FALSE(report.empty()) << view;
    EXPECT_EQ(run.host().clipboard(), report) << view;
  }
}

// After a save the title names the file written, until the next action;
// moving the pointer is none.
TEST(ResultsScreen, TheTitleNamesTheLastSaveUntilTheNextAction) {
  using namespace testing;
  const SeasonTable table =
      Drivers(21, [](int k, SeasonRow& row) { row.points = static_cast<int16_t>(200 - k); });
  const std::string saved = "Quillmark \u2014 saved ";
  struct Case {
    std::string script, title;
  };
  // Moving the pointer after a save leaves the file name in the title. Scrolling the list or
  // changing the view takes it away.
  const Case cases[] = {
      {kSaveSelected, saved + "POINTS.TXT"},
      {Tab(4) + kSaveSelected, saved + "STARTS.TXT"},
      {kSaveAll + "move 10 10\n", saved + "SUMMARY.TXT"},
      {kSaveSelected + kPointsDown, "Quillmark"},
      {kSaveAll + Tab(2), "Quillmark"},
  };
  for (const Case& c : cases) {
    ResultsRun run(table);
    EXPECT_FALSE(run.Run(c.script)) << c.script;
    EXPECT_EQ(run.host().title(), c.title) << c.script;
  }
}

TEST(ResultsScreen, NewFilesAndExitLeaveAfterASecondOfPressedLook) {
  using namespace testing;
  const SeasonTable table =
      Drivers(2, [](int k, SeasonRow& row) { row.points = static_cast<int16_t>(10 - k); });
  struct Case {
    std::string script;
    ResultsExit exit;
  };
  const Case cases[] = {
      {kNewFiles, ResultsExit::kNewFiles},
      {kResultsExit, ResultsExit::kExit},
      {Tab(13) + kNewFiles, ResultsExit::kNewFiles},
      {Tab(12) + kResultsExit, ResultsExit::kExit},
  };
  for (const Case& c : cases) {
    ResultsRun run(table);
    EXPECT_EQ(run.Run(c.script), c.exit) << c.script;
    // The one second sets the two ways out apart from the saves, which finish with no pause at
    // all.
    EXPECT_EQ(run.host().paused_seconds(), 1) << c.script;
  }
}

// Repeats a script step, so that a key covering several rows can be compared with that many single
// clicks.
std::string Times(int n, const std::string& step) {
  std::string steps;
  for (int i = 0; i < n; ++i) steps += step;
  return steps;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderFiles(const std::string& path) {
  // A map orders the files by name, which makes two folders comparable although directory
  // iteration has no fixed order.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    // Binary mode keeps the CR LF line ends as they are on platforms that would otherwise
    // translate them.
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

// A key or a notch of the wheel does what clicking its control does: the
// same screen, the same files written, the same pauses, the same way out;
// where its control is not shown or refuses, nothing.
TEST(ResultsScreen, KeysAndTheWheelActAsTheirControls) {
  using namespace testing;
  // Both figures descend with the number and none is 0, so the standings and the Laps Run list
  // hold all 30 drivers in the same order. Each has 30 - 12 = 18 steps to scroll.
  const SeasonTable table = Drivers(30, [](int k, SeasonRow& row) {
    row.points = static_cast<int16_t>(300 - k);
    row.laps_run = static_cast<int16_t>(100 - k);
  });
  const std::string driver_view = Tab(kDriverView);
  struct Case {
    const char* what;
    std::string before, keys, clicks;
  };
  // PageDown counts as twelve clicks and stops at the end: after ten steps, eight of the twelve
  // remain. Thirty clicks stand for End, being more than the 18 steps. View 2 is empty here
  // because no driver has a start sum, so it has no arrows and Down does nothing. "key Digit2"
  // would switch views, while "key 2" is typed text and is ignored.
  const Case cases[] = {
      {"Tab", "", "key Tab\n", Tab(2)},
      {"Right", Tab(5), "key Right\n", Tab(6)},
      {"Tab on the Driver view wraps", driver_view, "key Tab\n", Tab(1)},
      {"Shift+Tab wraps", "", "key Shift+Tab\n", Tab(13)},
      {"Left", Tab(5), "key Left\n", Tab(4)},
      {"a digit", "", "key Digit7\n", Tab(7)},
      {"0 is view 10", "", "key Digit0\n", Tab(10)},
      {"the digit of the view shown", Tab(3), "key Digit3\n", ""},
      {"Down", "", "key Down\n", kPointsDown},
      {"Up at the top", "", "key Up\n", kPointsUp},
      {"PageDown", "", "key PageDown\n", Times(12, kPointsDown)},
      {"PageDown near the end", Times(10, kPointsDown), "key PageDown\n", Times(12, kPointsDown)},
      {"End", "", "key End\n", Times(30, kPointsDown)},
      {"PageUp", Times(15, kPointsDown), "key PageUp\n", Times(12, kPointsUp)},
      {"Home", Times(15, kPointsDown), "key Home\n", Times(15, kPointsUp)},
      {"PageDown on a category", Tab(9), "key PageDown\n", Times(12, kCategoryDown)},
      {"End on a category", Tab(9), "key End\n", Times(30, kCategoryDown)},
      {"Down without arrows", Tab(2), "key Down\n", ""},
      {"Down on the Driver view", driver_view, "key Down\n", kNextDriver},
      {"PageUp on the Driver view", driver_view, "key PageUp\n", kPreviousDriver},
      {"Home on the Driver view", driver_view, "key Home\n", ""},
      {"the wheel over the list", "", "wheel 300 150 3\n", Times(3, kPointsDown)},
      {"the wheel up over a category list", Tab(9) + Times(5, kCategoryDown), "wheel 10 90 -2\n",
       Times(2, kCategoryUp)},
      {"the wheel beside the list", "", "wheel 300 300 2\n", ""},
      {"the wheel on the Driver view", driver_view, "wheel 300 300 -1\n", kPreviousDriver},
      {"Ctrl+S", Tab(4), "key Ctrl+S\n", kSaveSelected},
      {"Ctrl+S on the Driver view", driver_view, "key Ctrl+S\n", ""},
      {"Ctrl+Shift+S", Tab(6), "key Ctrl+Shift+S\n", kSaveAll},
      {"Ctrl+N", "", "key Ctrl+N\n", kNewFiles},
      {"Escape", "", "key Escape\n", kResultsExit},
      {"Ctrl+Q", Tab(2), "key ctrl+q\n", kResultsExit},
      {"typed text and unknown keys", "", "key 2\nkey s\nkey Ctrl+Z\nkey F5\n", ""},
  };
  for (const Case& c : cases) {
    // Two screens over the same table, each with its own directory. The shared opening steps run
    // on both, so a difference can come only from the key or the clicks.
    ResultsRun by_key(table), by_click(table);
    // Two scripts that simply run out both give an empty result and compare equal; for the ways
    // out, the exit codes must match.
    EXPECT_EQ(by_key.Run(c.before + c.keys), by_click.Run(c.before + c.clicks)) << c.what;
    EXPECT_EQ(by_key.display().grid, by_click.display().grid) << c.what;
    EXPECT_EQ(by_key.display().pixels, by_click.display().pixels) << c.what;
    EXPECT_EQ(by_key.host().paused_seconds(), by_click.host().paused_seconds()) << c.what;
    EXPECT_EQ(by_key.host().title(), by_click.host().title()) << c.what;
    // Compares contents as well as names, so a shortcut that saved a different report under the
    // same name would fail.
    EXPECT_EQ(FolderFiles(by_key.dir().path()), FolderFiles(by_click.dir().path())) << c.what;
  }
}

}  // namespace
}  // namespace qm
