// The controls of a screen: its buttons, tabs and arrows as the rows of one
// table that both its drawing and its poll loop read. Whatever triggers a
// control (a click, the right button held, a key, a notch of the wheel)
// reaches the same action through the same row and the same tests, so a
// screen has one dispatch path.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/buttons.h"
#include "console/screen.h"

namespace qm {

// An inclusive pixel rectangle.
struct HitArea {
  int x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  constexpr bool Holds(int x, int y) const {
    return x >= x_min && x <= x_max && y >= y_min && y <= y_max;
  }
};

// No pixel: the area of a control that only a key triggers.
inline constexpr HitArea kNoHitArea = {1, 0, 1, 0};

// The pixels strictly between the bounds.
constexpr HitArea StrictlyInside(int x_min, int x_max, int y_min, int y_max) {
  return {x_min + 1, x_max - 1, y_min + 1, y_max - 1};
}

// The wheel's notches, where a binding names its key.
inline constexpr std::string_view kWheelUp = "WheelUp";
inline constexpr std::string_view kWheelDown = "WheelDown";

// A key, or a notch of the wheel, that acts as a click on a control.
template <class Screen>
struct KeyBinding {
  std::string_view key;   // a key name (host/keys.h), kWheelUp or kWheelDown
  std::string_view help;  // what it does, for the list of shortcuts
  // When set, the binding holds only while this is true of the control's
  // value (a tab's key that means "the next view").
  bool (Screen::*applies)(int value) const = nullptr;
  // When set, the control is triggered with this value instead of its own
  // (an arrow's key that moves a page).
  std::optional<int> value = std::nullopt;
  // When set, a notch of the wheel counts only with the pointer inside.
  std::optional<HitArea> area = std::nullopt;
};

// Captions on this row are written without ending the line.
constexpr int kLastButtonRow = 24;

// One control of a `Screen`, whose actions return an `Outcome`.
template <class Screen, class Outcome>
struct Control {
  std::string_view caption;  // empty for an arrow, which its view draws
  int row = 0, col = 0;      // caption cell
  int x_px = 0, y_px = 0;    // image anchor
  HitArea hit;
  // The raised look; nullptr: the screen's Look chooses it (none: the table
  // does not draw the control).
  const std::string* image = nullptr;
  std::optional<PressStyle> press = std::nullopt;  // none: acts without a pressed look
  bool press_wait = false;
  // Each is handed `value`: a tab's view, an arrow's step.
  bool (Screen::*shown)(int value) const = nullptr;
  bool (Screen::*accepts)(int value) const = nullptr;
  Outcome (Screen::*action)(int value) = nullptr;
  int value = 0;
  // The right button held alone triggers it on every poll, as a click does.
  bool repeats_on_right_hold = false;
  std::span<const KeyBinding<Screen>> keys{};
};

// A control and the value it is triggered with.
template <class Screen, class Outcome>
struct Trigger {
  const Control<Screen, Outcome>* control = nullptr;
  int value = 0;
  explicit operator bool() const { return control != nullptr; }
};

// Draws a control raised with `image`.
template <class Screen, class Outcome>
void DrawControl(Console& console, const Control<Screen, Outcome>& control,
                 const std::string& image) {
  DrawButton(console, control.row, control.col, control.caption, control.x_px, control.y_px, image,
             control.row != kLastButtonRow);
}

// Shows the control's pressed look, if it has one.
template <class Screen, class Outcome>
void PressControl(Console& console, const Control<Screen, Outcome>& control) {
  if (!control.press) return;
  PressButton(console, control.row, control.col, control.caption, control.x_px, control.y_px,
              *control.press, control.press_wait);
}

namespace detail {

// The name under which `poll` asks for a binding: its key, else its wheel
// notch; empty for neither.
inline std::string_view BindingName(const PointerPoll& poll) {
  if (!poll.key_name.empty()) return poll.key_name;
  if (poll.wheel > 0) return kWheelDown;
  if (poll.wheel < 0) return kWheelUp;
  return {};
}

}  // namespace detail

// The control that `poll` triggers and `screen` accepts, with its value; none
// when there is no such control. A left press over a control triggers it, and
// for a repeating control also the right button held alone over it; a poll
// without either triggers the first shown control with a binding for its key
// or wheel notch. A control that is not shown or not accepted takes neither.
template <class Screen, class Outcome>
Trigger<Screen, Outcome> TriggeredControl(std::span<const Control<Screen, Outcome>> controls,
                                          const Screen& screen, const PointerPoll& poll) {
  const bool click = poll.left_presses != 0;
  const bool right_held = poll.buttons == 2;
  if (click || right_held) {
    for (const Control<Screen, Outcome>& control : controls) {
      if (!click && !control.repeats_on_right_hold) continue;
      if (!control.hit.Holds(poll.x_px, poll.y_px) || !(screen.*control.accepts)(control.value))
        continue;
      return {&control, control.value};
    }
    if (click) return {};
  }
  const std::string_view name = detail::BindingName(poll);
  if (name.empty()) return {};
  for (const Control<Screen, Outcome>& control : controls) {
    for (const KeyBinding<Screen>& binding : control.keys) {
      if (binding.key != name) continue;
      if (binding.applies && !(screen.*binding.applies)(control.value)) continue;
      if (binding.area && !binding.area->Holds(poll.x_px, poll.y_px)) continue;
      const int value = binding.value.value_or(control.value);
      if (!(screen.*control.shown)(value) || !(screen.*control.accepts)(value)) continue;
      return {&control, value};
    }
  }
  return {};
}

// One line of the list of shortcuts: the keys that do the same.
struct ShortcutHelp {
  std::vector<std::string_view> keys;
  std::string_view help;
};

// The shortcuts of a screen's controls, one line per help text in the order
// of the table, each key once.
template <class Screen, class Outcome>
std::vector<ShortcutHelp> ShortcutList(std::span<const Control<Screen, Outcome>> controls) {
  std::vector<ShortcutHelp> lines;
  for (const Control<Screen, Outcome>& control : controls) {
    for (const KeyBinding<Screen>& binding : control.keys) {
      if (binding.key.empty()) continue;
      auto line = std::find_if(lines.begin(), lines.end(),
                               [&](const ShortcutHelp& l) { return l.help == binding.help; });
      if (line == lines.end()) line = lines.insert(lines.end(), {{}, binding.help});
      if (std::find(line->keys.begin(), line->keys.end(), binding.key) == line->keys.end())
        line->keys.push_back(binding.key);
    }
  }
  return lines;
}

}  // namespace qm
