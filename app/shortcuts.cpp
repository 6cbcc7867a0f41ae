/*
 * Turns the control tables of both screens into rows, each with its keys shortened by JoinKeys,
 * which ShortcutHelpText prints under a heading per screen.
 */
#include "app/shortcuts.h"

#include <algorithm>
#include <string_view>

#include "discovery/selection.h"
#include "results/results_screen.h"

namespace qm {

namespace {

bool IsNextCharacter(std::string_view previous, std::string_view key) {
  // Only single characters can follow each other, so "F1" and "F2" never form a range.
  return previous.size() == 1 && key.size() == 1 && key[0] == previous[0] + 1;
}

// The keys joined by ", ", three or more characters in a row ("1", "2",
// "3") as a range ("1-3").
std::string JoinKeys(const std::vector<std::string_view>& keys) {
  std::string text;
  for (size_t first = 0; first < keys.size();) {
    size_t last = first;
    while (last + 1 < keys.size() && IsNextCharacter(keys[last], keys[last + 1])) ++last;
    if (!text.empty()) text += ", ";
    // For "1", "2", "3", "Escape" the run ends at index 2, giving "1-3, Escape".
    if (last - first >= 2) {
      text += std::string(keys[first]) + "-" + std::string(keys[last]);
    } else {
      // A run of two is not shortened: the second key is left for the next pass.
      last = first;
      text += keys[first];
    }
    first = last + 1;
  }
  return text;
}

void AddRows(std::vector<ShortcutRow>& rows, const std::string& screen,
             const std::vector<ShortcutHelp>& shortcuts) {
  for (const ShortcutHelp& shortcut : shortcuts) {
    rows.push_back({screen, JoinKeys(shortcut.keys), std::string(shortcut.help)});
  }
}

}  // namespace

std::vector<ShortcutRow> ShortcutTable() {
  std::vector<ShortcutRow> rows;
  AddRows(rows, "File selection", SelectionShortcuts());
  AddRows(rows, "Results", ResultsShortcuts());
  return rows;
}

std::string ShortcutHelpText() {
  constexpr size_t kKeysWidth = 27;
  std::string text = "Keys in the window (a key does what clicking its control does):\n";
  std::string screen;
  for (const ShortcutRow& row : ShortcutTable()) {
    // The rows of one screen must be adjacent, or its heading would appear again.
    if (row.screen != screen) text += "  " + (screen = row.screen) + ":\n";
    std::string keys = "    " + row.keys;
    // Pads to 31 characters, the indent of 4 included; longer keys still get one space before the
    // action.
    keys.resize(std::max(keys.size() + 1, kKeysWidth + 4), ' ');
    text += keys + row.action + "\n";
  }
  return text;
}

}  // namespace qm
