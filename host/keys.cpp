/*
 * Reduces the many ways of writing a key to one spelling, so that equal keys compare equal as
 * strings. ParseKeyName strips modifier prefixes from the left into flags, BaseName resolves what
 * remains, and KeyName joins the two in a fixed order. No state is kept between calls.
 */
#include "host/keys.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/ascii.h"

namespace qm {

namespace {

constexpr std::array<std::string_view, 27> kNamedKeys = {
    "Tab",    "Enter",    "Escape", "Space", "Backspace", "Insert", "Delete", "Home", "End",
    "PageUp", "PageDown", "Up",     "Down",  "Left",      "Right",  "F1",     "F2",   "F3",
    "F4",     "F5",       "F6",     "F7",    "F8",        "F9",     "F10",    "F11",  "F12"};

// Other spellings a script may use for a named key.
struct Alias {
  std::string_view alias, name;
};
constexpr Alias kAliases[] = {
    {"Return", "Enter"}, {"Esc", "Escape"}, {"Del", "Delete"}, {"Ins", "Insert"}};

// The canonical spelling of a key without modifiers; nullopt for none.
std::optional<std::string> BaseName(std::string_view text) {
  // A single character needs no table entry and is not refused: "a" gives "A", "%" stays "%".
  if (text.size() == 1) {
    if (text[0] == ' ') return "Space";
    return std::string(1, AsciiUpper(text[0]));
  }
  for (std::string_view name : kNamedKeys) {
    if (EqualsNoCase(text, name)) return std::string(name);
  }
  for (const Alias& alias : kAliases) {
    if (EqualsNoCase(text, alias.alias)) return std::string(alias.name);
  }
  constexpr std::string_view kDigit = "Digit";
  // The size test comes first: it keeps back() off an empty text and turns "Digit10" away;
  // "digit7" gives "7".
  if (text.size() == kDigit.size() + 1 && EqualsNoCase(text.substr(0, kDigit.size()), kDigit) &&
      std::isdigit(static_cast<unsigned char>(text.back()))) {
    return std::string(1, text.back());
  }
  return std::nullopt;
}

}  // namespace

std::string KeyName(KeyModifiers modifiers, std::string_view base) {
  std::string name;
  if (modifiers.ctrl) name += "Ctrl+";
  if (modifiers.alt) name += "Alt+";
  if (modifiers.shift) name += "Shift+";
  return name + std::string(base);
}

std::optional<std::string> ParseKeyName(std::string_view text) {
  KeyModifiers modifiers;
  // A "+" that ends the text is the key itself ("Ctrl++").
  for (size_t plus = text.find('+'); plus != std::string_view::npos && plus + 1 < text.size();
       plus = text.find('+')) {
    // "Ctrl++" yields "Ctrl" here and leaves "+", on which the loop stops. A repeated modifier
    // just sets its flag again.
    const std::string_view modifier = text.substr(0, plus);
    if (EqualsNoCase(modifier, "Ctrl") || EqualsNoCase(modifier, "Control")) {
      modifiers.ctrl = true;
    } else if (EqualsNoCase(modifier, "Alt")) {
      modifiers.alt = true;
    } else if (EqualsNoCase(modifier, "Shift")) {
      modifiers.shift = true;
    } else {
      // An empty part ends here too, so "+A" and "Ctrl++A" name no key.
      return std::nullopt;
    }
    text.remove_prefix(plus + 1);
  }
  const std::optional<std::string> base = BaseName(text);
  if (!base) return std::nullopt;
  return KeyName(modifiers, *base);
}

}  // namespace qm
