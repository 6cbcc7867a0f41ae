// Key names: how a host tells the program which key was pressed, beyond the
// text it typed. A key that types a character without Ctrl or Alt is named by
// that character, upper-cased ("A", "1", "%"), the space bar "Space"; any other
// key by its name with the modifiers held, in the order Ctrl, Alt, Shift:
// "Tab", "Shift+Tab", "PageDown", "Ctrl+S", "Ctrl+Shift+S".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The modifiers a key name may carry.
struct KeyModifiers {
  bool ctrl = false, alt = false, shift = false;
};

// The name of `base` (a key's name without modifiers) pressed with
// `modifiers`. The keys with a name of their own: Tab, Enter, Escape, Space,
// Backspace, Insert, Delete, Home, End, PageUp, PageDown, Up, Down, Left,
// Right, F1 to F12.
std::string KeyName(KeyModifiers modifiers, std::string_view base);

// The canonical name of a key written as a person would ("ctrl+s",
// "Shift+tab", "pagedown", "Esc", "Return", "a"), with the modifiers Ctrl (or
// Control), Alt and Shift in any order and case; "Digit0" to "Digit9" name the
// digit keys "0" to "9". nullopt when `text` names no key.
std::optional<std::string> ParseKeyName(std::string_view text);

}  // namespace qm
