// The controls of a screen: its buttons, tabs and arrows as the rows of one
// table that both its drawing and its poll loop read. Whatever triggers a
// control (a click, the right button held, a key) reaches the same action
// through the same row, so a screen has one dispatch path.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// The pixels strictly between the bounds.
constexpr HitArea StrictlyInside(int x_min, int x_max, int y_min, int y_max) {
  return {x_min + 1, x_max - 1, y_min + 1, y_max - 1};
}

// Names of the keys that act as a click on a control; empty slots: none.
using KeyNames = std::array<std::string_view, 2>;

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
  std::optional<PressStyle> press;  // none: acts without a pressed look
  bool press_wait = false;
  // Each is handed `value`: a tab's view, an arrow's step.
  bool (Screen::*shown)(int value) const = nullptr;
  bool (Screen::*accepts)(int value) const = nullptr;
  Outcome (Screen::*action)(int value) = nullptr;
  int value = 0;
  // The right button held alone triggers it on every poll, as a click does.
  bool repeats_on_right_hold = false;
  KeyNames keys{};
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

// The first control that `poll` triggers and `screen` accepts, or nullptr:
// a left press over it, or for a repeating control the right button held
// alone over it.
template <class Screen, class Outcome>
const Control<Screen, Outcome>* TriggeredControl(std::span<const Control<Screen, Outcome>> controls,
                                                 const Screen& screen, const PointerPoll& poll) {
  const bool click = poll.left_presses != 0;
  const bool right_held = poll.buttons == 2;
  for (const Control<Screen, Outcome>& control : controls) {
    if (!click && !(right_held && control.repeats_on_right_hold)) continue;
    if (!control.hit.Holds(poll.x_px, poll.y_px) || !(screen.*control.accepts)(control.value))
      continue;
    return &control;
  }
  return nullptr;
}

}  // namespace qm
