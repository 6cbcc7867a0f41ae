// The headless host: the same framebuffer as the window, input taken from an
// automation script, a virtual clock (timed pauses take no real time).
//
// Script format, one step per line (blank lines and lines starting with # are
// ignored):
//   click X Y       next poll: pointer at (X, Y), no button held, one left press
//   clicks X Y N    the same with N left presses
//   move X Y        next poll: pointer at (X, Y), no press
//   hold X Y B N    next N polls: pointer at (X, Y), button state B, no press
//   idle N          next N polls report nothing new
//   key K           one key into the keyboard buffer: a single character
//                   (typed text, which no control answers), or a key's name
//                   with any modifiers (Tab, Ctrl+S, PageDown, Shift+Tab,
//                   Escape, Digit2; see host/keys.h), which the controls do
//   wheel X Y N     next |N| polls: pointer at (X, Y), one wheel notch each,
//                   down (towards the user) for N > 0, up for N < 0
//   sleep MS        waits MS milliseconds of real time before the next step
//   shot FILE       writes the screen as a 640 x 350 RGB PNG
//   grid FILE       writes the text grid, 25 lines of 80 characters, LF ends
//   clipboard FILE  writes the clipboard's text as the program last set it
// shot, grid and clipboard run when the program next polls or waits for a
// key, before that poll's input step. A wait for a key consumes steps up to a
// key step. `key` takes the rest of its line as one key ("key" and two
// blanks: the space bar); other text that names no key is typed text too. shot, grid and
// clipboard take the rest of the line as the file name, relative to the
// current directory. Numbers are plain decimal, X 0..639, Y 0..349, B 0..7;
// the N of wheel may have a sign.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace qm {

struct ScriptStep {
  enum class Kind { kClick, kMove, kHold, kIdle, kKey, kWheel, kSleep, kShot, kGrid, kClipboard };
  Kind kind = Kind::kIdle;
  int x_px = 0, y_px = 0;
  int buttons = 0;
  // presses (click/clicks), polls (hold/idle), ms (sleep), notches (wheel,
  // negative: up)
  int count = 1;
  std::string text;  // key text, or the file of shot/grid/clipboard
  int line = 0;      // line number in the script
};

// A malformed script line: a usage error that names its line.
struct ScriptError {
  int line;
  std::string message;
};

// Every step as the usage shows it ("click X Y"), in the usage's order.
std::vector<std::string_view> ScriptStepSynopses();

// Parses a whole script. Throws ScriptError naming the first bad line.
std::vector<ScriptStep> ParseScript(std::string_view text);
// Reads and parses the script file at `path`. Throws ScriptError: line 0 when
// the file cannot be read (missing, a directory, unreadable).
std::vector<ScriptStep> LoadScript(const std::string& path);

// The text grid as the grid step writes it: 25 lines of 80 bytes, LF ends.
std::string GridText(const Display& display);
// Writes the display as a 640 x 350 RGB PNG. Returns false on failure.
bool WritePng(const Display& display, const std::string& path);

class ScriptedHost : public Host {
 public:
  explicit ScriptedHost(std::vector<ScriptStep> steps);

  // Poll and WaitForKey throw ScriptExhausted when the script is used up,
  // ScriptError (naming the step's line) when a shot or grid file cannot be
  // written, and QuitRequest once a stop signal arrived (see stop_signals.h;
  // a sleep step ends early then).

  PointerPoll Poll(const Display& display, bool pointer_visible) override;
  void PauseSeconds(const Display& display, int seconds) override;
  void WaitForKey(const Display& display) override;
  void SetTitle(const std::string& title) override { title_ = title; }
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }
  void SoundBell() override { ++bell_count_; }
  void ResetPointer() override;
  void SetPointerRatio(int horizontal, int vertical) override;

  const std::string& title() const { return title_; }
  const std::string& clipboard() const { return clipboard_; }
  int bell_count() const { return bell_count_; }
  int poll_count() const { return poll_count_; }
  // Virtual time spent in timed pauses, in seconds.
  int paused_seconds() const { return paused_seconds_; }
  bool finished() const { return next_ >= steps_.size(); }
  int pointer_ratio_h() const { return pointer_ratio_h_; }
  int pointer_ratio_v() const { return pointer_ratio_v_; }

 private:
  void RunOutputSteps(const Display& display);  // shot, grid, clipboard, sleep
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  int repeat_left_ = 0;  // polls left of the current hold/idle step
  int16_t x_px_ = 0, y_px_ = 0;
  int bell_count_ = 0, poll_count_ = 0, paused_seconds_ = 0;
  int pointer_ratio_h_ = 8, pointer_ratio_v_ = 16;
  std::string pending_key_;
  std::string title_;
  std::string clipboard_;
};

}  // namespace qm
