// The one interface between the program and the machine it runs on: the
// screen it shows, the pointer and keyboard it polls, the bell and the timer.
// The program draws into a `Display` in memory; a host only presents it.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace qm {

constexpr int kScreenWidthPx = 640;
constexpr int kScreenHeightPx = 350;
constexpr int kTextCols = 80;
constexpr int kTextRows = 25;
constexpr int kCellWidthPx = 8;
constexpr int kCellHeightPx = 14;

// What the screen shows: palette indices, and the characters of the text grid.
struct Display {
  // Colour index 0..15 of every pixel, row by row.
  std::array<uint8_t, kScreenWidthPx * kScreenHeightPx> pixels{};
  // The 64-colour palette value that index 0 shows as (graphics mode); text
  // mode shows index 0 as black.
  uint8_t color0_value = 0;
  bool text_mode = true;
  // For each cell, the byte most recently written there since the last
  // ClearScreen; a blank where nothing was written.
  std::array<char, kTextCols * kTextRows> grid{};

  uint8_t& Pixel(int x_px, int y_px) { return pixels[y_px * kScreenWidthPx + x_px]; }
  uint8_t Pixel(int x_px, int y_px) const { return pixels[y_px * kScreenWidthPx + x_px]; }
  char& Cell(int row, int col) { return grid[(row - 1) * kTextCols + (col - 1)]; }
  char Cell(int row, int col) const { return grid[(row - 1) * kTextCols + (col - 1)]; }
};

// RGB of a colour index as the display shows it.
struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};
// The standard 16-colour palette; index 0 comes from `color0_value` in
// graphics mode and is black in text mode.
Rgb ShownColor(const Display& display, uint8_t index);
// A value of the 64-colour palette: bits 0..2 add 2/3 of blue, green, red,
// bits 3..5 add 1/3.
Rgb PaletteValueRgb(uint8_t value);

// One poll of the pointer and keyboard.
struct PointerPoll {
  int16_t x_px = 0;
  int16_t y_px = 0;
  int16_t buttons = 0;        // bit 0 left, bit 1 right, bit 2 middle
  int16_t left_presses = 0;   // presses since the previous poll
  std::string key;            // one key's text, upper-cased; empty when none
  std::string key_name = {};  // the same key's name (see host/keys.h); empty when none
  // One notch of the mouse wheel: +1 towards the user (down), -1 away from
  // the user (up), 0 none. Further notches wait for the following polls.
  int16_t wheel = 0;
};

// Thrown by a host when the user closes the window or the process is asked to
// stop: the program answers it as the Exit button.
struct QuitRequest {};

// Thrown when no window can be opened (no display server, or it refused);
// what() says why.
class NoDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by the scripted host when its script is used up while the program
// polls or waits: the program ends at once, without its clean-up.
struct ScriptExhausted {};

class Host {
 public:
  virtual ~Host() = default;

  // Presents `display` (with the pointer shown over it while `pointer_visible`)
  // and returns the pointer's state and at most one key. Throws QuitRequest.
  virtual PointerPoll Poll(const Display& display, bool pointer_visible) = 0;
  // Presents `display` and waits `seconds`, or less when a key is pressed.
  // The key that ends the wait is used up, as are keys and wheel notches
  // that came while the program was busy before it.
  virtual void PauseSeconds(const Display& display, int seconds) = 0;
  // Presents `display` and waits for one key press, which is used up.
  virtual void WaitForKey(const Display& display) = 0;
  // Whether the pointer shows during the pause or the wait for a key that
  // follows (a poll says it for itself); a host without one ignores it.
  virtual void SetPointerVisible(bool visible) { (void)visible; }
  // Names the program's window (UTF-8); a host without one ignores it.
  virtual void SetTitle(const std::string& title) { (void)title; }
  // Puts `text` (UTF-8, LF line ends) on the desktop's clipboard; a host
  // without a desktop may keep it for itself.
  virtual void SetClipboardText(const std::string& text) { (void)text; }
  // Sounds the console bell once.
  virtual void SoundBell() = 0;
  // Puts the pointer at its reset position with no press counted.
  virtual void ResetPointer() = 0;
  // Device motion units per 8 pixels; stored, the host may use it for speed.
  virtual void SetPointerRatio(int horizontal, int vertical) = 0;
};

}  // namespace qm
