// The file selection screen driven through the headless host: the order of
// choice, the page and all-file actions, paging, and what the screen shows.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/screen.h"
#include "discovery/selection.h"
#include "host/headless/scripted_host.h"

namespace qm {
namespace {

std::string ClickFile(int k) {
  return "click " + std::to_string(40 + 80 * ((k - 1) % 8)) + " " +
         std::to_string(48 + 28 * ((k - 1) / 8)) + "\n";
}
const char kSelectPage[] = "click 100 272\n";
const char kSelectAll[] = "click 537 272\n";
const char kErasePage[] = "click 100 286\n";
const char kEraseAll[] = "click 537 286\n";
const char kPrevious[] = "click 263 272\n";
const char kNext[] = "click 367 272\n";
const char kCalculate[] = "click 100 314\n";

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("F" + std::to_string(100 + i));
  return names;
}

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
  ScriptedHost host;
  Console console;
};

TEST(FileSelection, KeepsTheOrderOfChoice) {
  struct Case {
    const char* what;
    std::string steps;
    std::vector<std::string> chosen;
  };
  const std::vector<Case> cases = {
      {"C, A, B, then A again", ClickFile(3) + ClickFile(1) + ClickFile(2) + ClickFile(1),
       {"F103", "F102"}},
      {"Select All after B", ClickFile(2) + kSelectAll, {"F102", "F101", "F103", "F104"}},
      {"Select All, then B out", std::string(kSelectAll) + ClickFile(2),
       {"F101", "F103", "F104"}},
      {"Select Page twice", std::string(kSelectPage) + kSelectPage,
       {"F101", "F102", "F103", "F104"}},
      {"Erase Page after C", ClickFile(3) + kErasePage + ClickFile(4), {"F104"}},
      {"two presses in one poll act once", "clicks 40 48 2\n", {"F101"}},
      {"keys and clicks between buttons do nothing", "key X\nclick 80 48\nclick 5 5\n" +
                                                         ClickFile(4),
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

TEST(FileSelection, CalculatePointsRefusesAnEmptyChoice) {
  SelectionRun run(ClickFile(1) + kEraseAll + kCalculate);
  EXPECT_FALSE(run.Select(Names(3)));  // the click was ignored; the script ran out
  // Drawn sunken: its top edge in colour 1.
  EXPECT_EQ(run.console.display().Pixel(100, 302), 1);
}

TEST(FileSelection, PagesKeepTheSelection) {
  SelectionRun across(ClickFile(64) + kNext + ClickFile(1) + kPrevious + kCalculate);
  auto result = across.Select(Names(65));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->chosen_files, (std::vector<std::string>{"F164", "F165"}));

  // 65 files: the second page has one button and Previous, no Next.
  SelectionRun run(ClickFile(64) + kNext + ClickFile(1) + kPrevious);
  EXPECT_FALSE(run.Select(Names(65)));
  const Display& display = run.console.display();
  EXPECT_EQ(display.Cell(18, 72), 'F');         // page 1 again, button 64
  EXPECT_EQ(display.Pixel(566 + 10, 237), 1);   // ... drawn sunken
  EXPECT_EQ(display.Cell(20, 45), 'N');         // Next shown again
}

TEST(FileSelection, SelectedNamesAreWhiteInSunkenOutlines) {
  SelectionRun run(ClickFile(2));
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
  auto cell_colors = [&](int row, int col) {
    std::set<int> colors;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) colors.insert(display.Pixel(8 * (col - 1) + x, 14 * (row - 1) + y));
    }
    return colors;
  };
  EXPECT_EQ(cell_colors(4, 12), (std::set<int>{0, 15}));
  EXPECT_EQ(cell_colors(4, 2), (std::set<int>{0, 7}));
}

}  // namespace
}  // namespace qm
