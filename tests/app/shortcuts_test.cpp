// The list of shortcuts in the guide, the manual page and --help is the one
// the screens' control tables bind.
#include "app/shortcuts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "discovery/selection.h"
#include "host/keys.h"
#include "results/results_screen.h"
#include "tests/app/season_dir.h"

namespace qm {
namespace {

std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(QM_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The rows of the guide's table "| Screen | Keys | Action |".
std::vector<ShortcutRow> GuideRows(const std::string& guide) {
  const std::vector<std::string> lines = Lines(guide);
  std::vector<ShortcutRow> rows;
  auto line = std::find(lines.begin(), lines.end(), "| Screen | Keys | Action |");
  if (line == lines.end()) return rows;
  for (line += 2; line != lines.end() && line->starts_with("| "); ++line) {
    const size_t keys = line->find(" | "), action = line->find(" | ", keys + 3);
    rows.push_back({line->substr(2, keys - 2), line->substr(keys + 3, action - keys - 3),
                    line->substr(action + 3, line->size() - action - 5)});
  }
  return rows;
}

std::string Unescaped(std::string roff) {
  for (size_t at; (at = roff.find("\\-")) != std::string::npos;) roff.erase(at, 1);
  return roff;
}

// The manual page's KEYS section: a subsection per screen, a tagged
// paragraph per row (.TP, .B keys, the action).
std::vector<ShortcutRow> ManualRows(const std::string& page) {
  const std::vector<std::string> lines = Lines(page);
  std::vector<ShortcutRow> rows;
  auto line = std::find(lines.begin(), lines.end(), ".SH KEYS");
  std::string screen;
  for (; line != lines.end() && !(line->starts_with(".SH") && *line != ".SH KEYS"); ++line) {
    if (line->starts_with(".SS ")) screen = line->substr(4);
    if (!line->starts_with(".TP") || lines.end() - line < 3) continue;
    rows.push_back({screen, Unescaped(line[1].substr(3)), Unescaped(line[2])});
  }
  return rows;
}

TEST(Shortcuts, TheGuideTheManualAndHelpListTheBoundKeys) {
  const std::vector<ShortcutRow> table = ShortcutTable();
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(GuideRows(SourceFile("README.md")), table);
  EXPECT_EQ(ManualRows(SourceFile("dist/quillmark.1")), table);

  testing::SeasonDir dir;
  const std::string command =
      "'" + std::string(QM_BINARY) + "' --help >'" + dir.File("help.txt") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(dir.Read("help.txt").ends_with(ShortcutHelpText()));
}

// A key a control binds is one the hosts can report, and a script can press
// by the same name; the wheel's notches are no keys.
TEST(Shortcuts, EveryBoundKeyIsAKeyName) {
  for (const auto& shortcuts : {SelectionShortcuts(), ResultsShortcuts()}) {
    for (const ShortcutHelp& shortcut : shortcuts) {
      for (const std::string_view key : shortcut.keys) {
        if (key == kWheelUp || key == kWheelDown) continue;
        const std::string name = key.size() == 1 ? std::string("Digit") + key[0] : std::string(key);
        EXPECT_EQ(ParseKeyName(name).value_or("(none)"), key) << shortcut.help;
      }
    }
  }
}

}  // namespace
}  // namespace qm
