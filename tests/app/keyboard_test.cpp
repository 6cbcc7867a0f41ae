// The keyboard and the clipboard over whole runs of the program under the
// automation mode.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/app/season_dir.h"
#include "tests/support/clicks.h"

namespace qm::testing {
namespace {

// A key that ends the "Press any key" prompt is used up there: it does not
// also act on the screen that follows.
TEST(Keyboard, TheKeyThatEndsAPromptIsNoShortcut) {
  SeasonDir dir;
  for (int i = 1; i <= 178; ++i) {  // passes the points limit on the last race
    char name[16];
    std::snprintf(name, sizeof name, "W%03d.STN", i);
    dir.Write(name, StandingsFile({{1, 1, "Avery Ashgrove", 1, 1}}));
  }
  // Had Ctrl+A chosen every file, Enter would calculate and warn again.
  const std::string script =
      std::string(kSelectAll) + kCalculate + "key Ctrl+A\nkey Enter\ngrid after.grid\nkey Escape\n";
  ASSERT_EQ(dir.RunScript(script), 0);
  EXPECT_EQ(dir.GridLines("after.grid")[1].substr(28, 9), "Quillmark");
}

// Ctrl+C copies what the view shows as text with LF line ends, and the
// bytes of code page 437 as their characters: a ranking as its report has
// it, the driver page as shown, the selection as the chosen file names in
// the order of choice.
TEST(Clipboard, CopiesTheViewAsText) {
  SeasonDir dir;
  const std::string rene = "Ren\x82 Rivi\x8Are";  // code page 437: é, è
  const std::string race =
      StandingsFile({{1, 2, rene, 200, 150}, {2, 1, "Brook Brackenridge", 200, 50}});
  dir.Write("R01.STN", race);
  dir.Write("R02.STN", race);
  const std::string script =
      ClickFile(2) + ClickFile(1) + "key Ctrl+C\nclipboard chosen.txt\n" + kCalculate +
      "key Digit4\nkey Ctrl+C\nclipboard starts.txt\nkey Ctrl+S\n"
      "key Digit1\nkey Shift+Tab\nkey Ctrl+C\nclipboard driver.txt\nkey Escape\n";
  ASSERT_EQ(dir.RunScript(script), 0);
  EXPECT_EQ(dir.Read("chosen.txt"), "R02.STN\nR01.STN\n");

  std::string report = dir.Read("STARTS.TXT");
  for (size_t at; (at = report.find("\r\n")) != std::string::npos;) report.replace(at, 2, "\n");
  for (size_t at; (at = report.find(rene)) != std::string::npos;) {
    report.replace(at, rene.size(), "Ren\xC3\xA9 Rivi\xC3\xA8re");
  }
  EXPECT_EQ(dir.Read("starts.txt"), report);

  const std::string driver = dir.Read("driver.txt");
  EXPECT_EQ(driver.substr(0, driver.find('\n')),
            std::string(16, ' ') + "Total Races in Season =  2");
  EXPECT_NE(driver.find("\n" + std::string(19, ' ') + "Driver: Ren\xC3\xA9 Rivi\xC3\xA8re\n"),
            std::string::npos)
      << driver;
  EXPECT_NE(driver.find("\nWorst:"), std::string::npos) << driver;  // the leftmost column
  EXPECT_EQ(driver.back(), '\n');
}

}  // namespace
}  // namespace qm::testing
