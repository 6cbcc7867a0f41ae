// The window's shortcuts as one list for the documentation: every key and
// wheel notch that the screens' control tables bind, by screen.
#pragma once

#include <string>
#include <vector>

namespace qm {

// One line of the list: what the keys do on a screen.
struct ShortcutRow {
  std::string screen;  // "File selection" or "Results"
  std::string keys;    // "Escape, Ctrl+Q"; a run of digits as "1-9"
  std::string action;
  bool operator==(const ShortcutRow&) const = default;
};

// Every shortcut, the file selection's first, each screen in the order of
// its control table.
std::vector<ShortcutRow> ShortcutTable();

// The list as --help shows it.
std::string ShortcutHelpText();

}  // namespace qm
