// The file selection screen driven through the headless host: the order of
// choice, the page and all-file actions, paging, and what the screen shows.
#include "discovery/selection.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/gcc12_restrict.h"
#include "console/screen.h"
#include "host/headless/scripted_host.h"
#include "tests/support/cells.h"
#include "tests/support/clicks.h"

namespace qm {
namespace {

using namespace qm::testing;  // the click steps

QM_FALSE_RESTRICT_BEGIN  // "literal" + std::string at -O3
std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("F" + std::to_string(100 + i));
  return names;
}
QM_FALSE_RESTRICT_END

// Keeps what the screen showed at each timed pause.
class PauseRecordingHost : public ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;
  void PauseSeconds(const Display& display, int seconds) override {
    pauses.push_back({display, seconds});
    ScriptedHost::PauseSeconds(display, seconds);
  }
  struct Pause {
    Display display;
    int seconds;
  };
  std::vector<Pause> pauses;
};

// The colours of the 8 x 14 pixels of text cell (row, col).
struct SelectionRun {
  explicit SelectionRun(const std::string& script) : host(ParseScript(script)), console(host) {
    console.SetGraphicsMode();
    console.SetBackground(9);
  }
  // Runs the screen; an empty result when the script ran out first.
  std::optional<SelectionResult> Select(const std::vector<std::string>& names) {
    try {
      return RunFileSelection(console, names);
    } catch (const ScriptExhausted&) {
      return std::nullopt;
    }
  }
  PauseRecordingHost host;
  Console console;
};

TEST(FileSelection, KeepsTheOrderOfChoice) {
  struct Case {
    const char* what;
    std::string steps;
    std::vector<std::string> chosen;
  };
  const std::vector<Case> cases = {
      {"C, A, B, then A again",
       ClickFile(3) + ClickFile(1) + ClickFile(2) + ClickFile(1),
       {"F103", "F102"}},
      {"Select All after B", ClickFile(2) + kSelectAll, {"F102", "F101", "F103", "F104"}},
      {"Select All, then B out", std::string(kSelectAll) + ClickFile(2), {"F101", "F103", "F104"}},
      {"Select Page twice",
       std::string(kSelectPage) + kSelectPage,
       {"F101", "F102", "F103", "F104"}},
      {"Erase Page after C", ClickFile(3) + kErasePage + ClickFile(4), {"F104"}},
      {"two presses in one poll act once", "clicks 40 48 2\n", {"F101"}},
      {"keys and clicks between buttons do nothing",
       "key X\nclick 80 48\nclick 5 5\n" + ClickFile(4),
       {"F104"}},
  };
  for (const Case& c : cases) {
    SelectionRun run(c.steps + kCalculate);
    auto result = run.Select(Names(4));
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(result->exit, SelectionExit::kCalculate) << c.what;
    EXPECT_EQ(result->chosen_files, c.chosen) << c.what;
  }
}

// Hit rectangles are open: a click on a bound hits nothing. Hidden and empty
// buttons ignore clicks too. Each case ends with Calculate Points: the result
// is the choice, or none when that click was refused (Calculate Points
// refuses an empty choice, so only Exit ends with nothing chosen).
TEST(FileSelection, HitsOnlyInsideTheOpenBoundsOfShownButtons) {
  struct Case {
    const char* what;
    int file_count;
    std::string steps;
    std::optional<std::vector<std::string>> chosen;
  };
  const std::vector<std::string> page = {"F101", "F102", "F103", "F104"};
  const std::vector<Case> cases = {
      {"file 1, top left inside", 4, "click 5 42\n", {{"F101"}}},
      {"file 1, bottom right inside", 4, "click 75 54\n", {{"F101"}}},
      {"file 1, left bound", 4, "click 4 48\n", std::nullopt},
      {"file 1, right bound", 4, "click 76 48\n", std::nullopt},
      {"file 1, top bound", 4, "click 40 41\n", std::nullopt},
      {"file 1, bottom bound", 4, "click 40 55\n", std::nullopt},
      {"Select Page, inside", 4, "click 45 266\n", page},
      {"Select Page, right bound", 4, "click 156 272\n", std::nullopt},
      {"Select Page and Erase Page share y 279", 4, "click 100 279\n", std::nullopt},
      {"Select All, bottom right inside", 4, "click 592 278\n", page},
      {"Exit, top left inside (nothing chosen)", 4, "click 461 303\n", {{}}},
      {"Exit, right bound", 4, "click 614 314\n", std::nullopt},
      {"no Next with exactly 64 files", 64, std::string(kNextPage) + ClickFile(1), {{"F101"}}},
      {"no Previous on the first page", 65, std::string(kPreviousPage) + ClickFile(1), {{"F101"}}},
      {"empty cell of the last page", 65, kNextPage + ClickFile(2) + ClickFile(1), {{"F165"}}},
  };
  for (const Case& c : cases) {
    SelectionRun run(c.steps + kCalculate);
    auto result = run.Select(Names(c.file_count));
    ASSERT_EQ(result.has_value(), c.chosen.has_value()) << c.what;
    if (result) {
      EXPECT_EQ(result->chosen_files, *c.chosen) << c.what;
    }
  }
}

// Every outline in the colours of its look, at its anchor: the middle pixel
// of each edge, the anchor pixel (left edge's colour), nothing just left of it.
TEST(FileSelection, DrawsEveryOutlineAtItsAnchor) {
  struct Outline {
    const char* what;
    int x_px, y_px, w, h;
    bool raised;
  };
  const std::vector<Outline> first_page = {
      {"title", 28, 8, 584, 20, true},
      {"file 1", 6, 41, 68, 10, true},
      {"file 64", 566, 237, 68, 10, true},
      {"Select Page", 46, 265, 108, 10, true},
      {"Select All", 483, 265, 108, 10, true},
      {"Erase Page", 46, 280, 108, 9, true},
      {"Erase All", 483, 280, 108, 9, true},
      {"Next", 333, 265, 68, 10, true},
      {"Calculate Points (nothing chosen)", 28, 302, 150, 20, false},
      {"Exit", 462, 302, 150, 20, true},
  };
  const std::vector<Outline> second_page = {{"file 1 of page 2", 6, 41, 68, 10, true},
                                            {"Previous", 229, 265, 68, 10, true}};
  auto check = [](const Display& display, const Outline& o) {
    const int top = o.raised ? 7 : 1, right = o.raised ? 8 : 15, bottom = o.raised ? 1 : 7,
              left = o.raised ? 15 : 8;
    const int mid_x = o.x_px + o.w / 2, mid_y = o.y_px + 2 + o.h / 2;
    EXPECT_EQ(display.Pixel(mid_x, o.y_px), top) << o.what;
    EXPECT_EQ(display.Pixel(o.x_px + o.w + 2, mid_y), right) << o.what;
    EXPECT_EQ(display.Pixel(mid_x, o.y_px + o.h + 4), bottom) << o.what;
    EXPECT_EQ(display.Pixel(o.x_px - 2, mid_y), left) << o.what;
    EXPECT_EQ(display.Pixel(o.x_px, o.y_px), left) << o.what;
    EXPECT_EQ(display.Pixel(o.x_px - 3, mid_y), 0) << o.what;
  };
  SelectionRun first("");
  EXPECT_FALSE(first.Select(Names(65)));
  for (const Outline& outline : first_page) check(first.console.display(), outline);
  EXPECT_EQ(first.console.display().Pixel(263, 265), 0);  // no Previous

  SelectionRun second(kNextPage);
  EXPECT_FALSE(second.Select(Names(65)));
  for (const Outline& outline : second_page) check(second.console.display(), outline);
  EXPECT_EQ(second.console.display().Pixel(367, 265), 0);  // no Next
  EXPECT_EQ(second.console.display().Pixel(96, 41), 0);    // no file 2
}

TEST(FileSelection, CalculatePointsRefusesAnEmptyChoice) {
  SelectionRun run(ClickFile(1) + kEraseAll + kCalculate);
  EXPECT_FALSE(run.Select(Names(3)));  // the click was ignored; the script ran out
  // Drawn sunken: its top edge in colour 1.
  EXPECT_EQ(run.console.display().Pixel(100, 302), 1);
}

TEST(FileSelection, PagesKeepTheSelection) {
  SelectionRun across(ClickFile(64) + kNextPage + ClickFile(1) + kPreviousPage + kCalculate);
  auto result = across.Select(Names(65));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->chosen_files, (std::vector<std::string>{"F164", "F165"}));

  // 65 files: the second page has one button and Previous, no Next.
  SelectionRun run(ClickFile(64) + kNextPage + ClickFile(1) + kPreviousPage);
  EXPECT_FALSE(run.Select(Names(65)));
  const Display& display = run.console.display();
  EXPECT_EQ(display.Cell(18, 72), 'F');        // page 1 again, button 64
  EXPECT_EQ(display.Pixel(566 + 10, 237), 1);  // ... drawn sunken
  EXPECT_EQ(display.Cell(20, 45), 'N');        // Next shown again
}

TEST(FileSelection, SelectedNamesAreWhiteInSunkenOutlines) {
  // Button 1 is chosen and given up again: raised, colour 7 once more.
  SelectionRun run(ClickFile(1) + ClickFile(2) + ClickFile(1));
  EXPECT_FALSE(run.Select(Names(3)));
  const Display& display = run.console.display();
  // Button 2 anchored at (86, 41): sunken top edge 1, left edge 8; button 1
  // raised: top 7, left 15.
  EXPECT_EQ(display.Pixel(96, 41), 1);
  EXPECT_EQ(display.Pixel(84, 47), 8);
  EXPECT_EQ(display.Pixel(16, 41), 7);
  EXPECT_EQ(display.Pixel(4, 47), 15);
  // Caption cells at (4, 12) and (4, 2), above the outline's bottom edge that
  // crosses them: glyph pixels 15 and 7, the rest 0.
  EXPECT_EQ(CellColors(display, 4, 12, 8), (std::set<int>{0, 15}));
  EXPECT_EQ(CellColors(display, 4, 2, 8), (std::set<int>{0, 7}));
}

// Calculate Points and Exit hold their pressed look, a white caption in a
// sunken outline, for one second; then the screen is cleared.
TEST(FileSelection, CalculateAndExitHoldTheirPressedLookForASecond) {
  struct Case {
    const char* what;
    std::string steps;
    int caption_row, caption_col;  // first caption cell
    int top_x, top_y;              // a pixel of the outline's top edge
    SelectionExit exit;
  };
  const std::vector<Case> cases = {
      {"Calculate Points", ClickFile(1) + kCalculate, 23, 6, 100, 302, SelectionExit::kCalculate},
      {"Exit", kSelectionExit, 23, 66, 537, 302, SelectionExit::kExit},
  };
  for (const Case& c : cases) {
    SelectionRun run(c.steps);
    auto result = run.Select(Names(3));
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(result->exit, c.exit) << c.what;
    ASSERT_EQ(run.host.pauses.size(), 1u) << c.what;
    const PauseRecordingHost::Pause& pressed = run.host.pauses[0];
    EXPECT_EQ(pressed.seconds, 1) << c.what;
    EXPECT_EQ(pressed.display.Pixel(c.top_x, c.top_y), 1) << c.what;  // sunken top edge
    EXPECT_EQ(CellColors(pressed.display, c.caption_row, c.caption_col), (std::set<int>{0, 15}))
        << c.what;
    // Cleared afterwards.
    EXPECT_EQ(run.console.display().Cell(c.caption_row, c.caption_col), ' ') << c.what;
    EXPECT_EQ(run.console.display().Pixel(c.top_x, c.top_y), 0) << c.what;
  }
}

// The title adds the full name of the file whose button is under the
// pointer (the button shows only its first letters), and nothing elsewhere.
TEST(FileSelection, TheTitleNamesTheFileUnderThePointer) {
  const std::vector<std::string> names = {"F101.STN", "SEASON-OPENER-2026.STN"};
  const std::string over_second = "move 120 48\n";  // the middle of file button 2
  struct Case {
    const char* what;
    std::string script, title;
  };
  const Case cases[] = {
      {"over a file", over_second, "Quillmark \u2014 SEASON-OPENER-2026.STN"},
      {"chosen, the pointer still on it", ClickFile(1), "Quillmark \u2014 F101.STN"},
      {"moved off the files", over_second + "move 5 5\n", "Quillmark"},
      {"on to the place of a file not there", over_second + "move 200 48\n", "Quillmark"},
  };
  for (const Case& c : cases) {
    SelectionRun run(c.script);
    EXPECT_FALSE(run.Select(names)) << c.what;
    EXPECT_EQ(run.host.title(), c.title) << c.what;
  }
}

// A key or a notch of the wheel does what clicking its control does: the
// same choice, the same screen, the same pressed look for the same pause;
// where its control is not shown or refuses, nothing.
TEST(FileSelection, KeysAndTheWheelActAsTheirControls) {
  struct Case {
    const char* what;
    int files;
    std::string before, keys, clicks;
  };
  const Case cases[] = {
      {"Ctrl+A", 4, ClickFile(3), "key Ctrl+A\n", kSelectAll},
      {"Ctrl+Shift+A", 4, kSelectAll, "key ctrl+shift+a\n", kEraseAll},
      {"Ctrl+P", 70, kNextPage, "key Ctrl+P\n", kSelectPage},
      {"Ctrl+Shift+P", 70, kSelectAll, "key Ctrl+Shift+P\n", kErasePage},
      {"PageDown", 70, "", "key PageDown\n", kNextPage},
      {"PageUp", 70, kNextPage, "key PageUp\n", kPreviousPage},
      {"PageDown on the last page", 70, kNextPage, "key PageDown\n", ""},
      {"PageUp on the first page", 70, "", "key PageUp\n", ""},
      {"PageDown with one page", 4, "", "key PageDown\n", ""},
      {"the wheel down", 70, "", "wheel 5 5 1\n", kNextPage},
      {"the wheel up", 70, kNextPage, "wheel 5 5 -1\n", kPreviousPage},
      {"the wheel with one page", 4, "", "wheel 5 5 1\n", ""},
      {"Enter with a choice", 4, ClickFile(2), "key Enter\n", kCalculate},
      {"Enter with none", 4, "", "key Return\n", ""},
      {"Escape", 4, ClickFile(1), "key Escape\n", kSelectionExit},
      {"Ctrl+Q", 4, "", "key Ctrl+Q\n", kSelectionExit},
      {"typed text and unknown keys", 4, "", "key A\nkey a b\nkey Ctrl+B\nkey Tab\n", ""},
  };
  for (const Case& c : cases) {
    SelectionRun by_key(c.before + c.keys), by_click(c.before + c.clicks);
    const auto key_result = by_key.Select(Names(c.files));
    const auto click_result = by_click.Select(Names(c.files));
    ASSERT_EQ(key_result.has_value(), click_result.has_value()) << c.what;
    if (key_result) {
      EXPECT_EQ(key_result->exit, click_result->exit) << c.what;
      EXPECT_EQ(key_result->chosen_files, click_result->chosen_files) << c.what;
    }
    EXPECT_EQ(by_key.console.display().pixels, by_click.console.display().pixels) << c.what;
    EXPECT_EQ(by_key.console.display().grid, by_click.console.display().grid) << c.what;
    ASSERT_EQ(by_key.host.pauses.size(), by_click.host.pauses.size()) << c.what;
    for (size_t i = 0; i < by_key.host.pauses.size(); ++i) {
      EXPECT_EQ(by_key.host.pauses[i].seconds, by_click.host.pauses[i].seconds) << c.what;
      EXPECT_EQ(by_key.host.pauses[i].display.pixels, by_click.host.pauses[i].display.pixels)
          << c.what;
    }
  }
}

}  // namespace
}  // namespace qm
