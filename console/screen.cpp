/*
 * Keeps a screen in memory as colour-index pixels plus a shadow grid of characters, and paints
 * text, lines and fills into it. Drawing changes the Display alone; the host is handed that
 * Display when Console pauses, waits for a key or polls. Text runs through a cursor that may stop
 * one cell past the edge, turtle strings through a pen that may leave the screen, and both are
 * clipped as they are painted. Pointer visibility is a counter that is passed to the host at those
 * same calls. Colours and cursor positions outside their range raise RunError.
 */
#include "console/screen.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "base/ascii.h"
#include "base/run_error.h"
#include "console/font.h"
#include "text/code_page.h"

namespace qm {

namespace {

constexpr int kColorCount = 16;
constexpr int kTextBackgroundCount = 8;
constexpr int kPaletteValueCount = 64;
// Turtle numbers are 16-bit like every other number of the program; pen
// positions are kept within this reach so that no line grows without bound.
constexpr long kTurtleNumberMax = 32767;
constexpr long kPenReach = 1L << 20;
// The pointer service keeps its visibility counter in 16 bits.
constexpr int kPointerCounterMin = -32768;

// Both bounds are allowed values: with 0 and 15, the colours 0 and 15 pass and 16 throws.
void RequireRange(long value, long low, long high) {
  if (value < low || value > high) throw RunError(kIllegalFunctionCall);
}

}  // namespace

// Keeps a reference to the host, which must outlive the console.
Console::Console(Host& host) : host_(host) { display_.grid.fill(' '); }

// --- display modes and text ---

void Console::SetGraphicsMode() {
  // The mode must be set before ClearScreen, which reads it to choose the colour it fills with.
  display_.text_mode = false;
  ClearScreen();
}

void Console::SetTextMode() {
  display_.text_mode = true;
  // Reset before clearing, or the blank screen would take the previous text background.
  background_ = 0;
  ClearScreen();
}

// Colours, pen and pointer counter survive a clear; only the picture, the grid and the cursor are
// reset.
void Console::ClearScreen() {
  display_.pixels.fill(display_.text_mode ? static_cast<uint8_t>(background_) : 0);
  display_.grid.fill(' ');
  row_ = 1;
  col_ = 1;
}

void Console::SetTextColor(int foreground, int background) {
  RequireRange(foreground, 0, kColorCount - 1);
  foreground_ = foreground;
  // The cell background is a text-mode notion; graphics cells always show
  // colour 0 behind the glyph.
  if (background >= 0 && display_.text_mode) {
    // The default of -1 keeps the current cell background. In graphics mode the argument is
    // ignored without a range check.
    RequireRange(background, 0, kTextBackgroundCount - 1);
    background_ = background;
  }
}

void Console::SetBackground(int palette_value) {
  RequireRange(palette_value, 0, kPaletteValueCount - 1);
  // No pixel changes here: everything already painted in index 0 takes on the new look.
  display_.color0_value = static_cast<uint8_t>(palette_value);
}

void Console::SetTextCursor(int row, int col) {
  // Both values are checked before either is stored, so a rejected position leaves the cursor
  // where it was.
  RequireRange(row, 1, kTextRows);
  RequireRange(col, 1, kTextCols);
  row_ = row;
  col_ = col;
}

// The cursor can rest at column 81 or row 26, where nothing is painted, and the screen does not
// scroll. Three bytes written from column 79 fill cells 79 and 80, clip the third and leave the
// cursor at column 81. Text past row 25 stays invisible until the cursor is set again or the
// screen is cleared.
void Console::WriteText(std::string_view text, bool end_line) {
  for (char ch : text) {
    if (row_ >= 1 && row_ <= kTextRows && col_ >= 1 && col_ <= kTextCols) {
      PutGlyph(row_, col_, static_cast<unsigned char>(ch));
    }
    if (col_ <= kTextCols) ++col_;  // past column 80 the cursor stays clipped
  }
  if (end_line) {
    col_ = 1;
    if (row_ <= kTextRows) ++row_;
  }
}

// Every pixel of the cell is painted: text is opaque.
void Console::PutGlyph(int row, int col, unsigned char ch) {
  const auto& rows = Glyph(ch);
  const auto ink = static_cast<uint8_t>(foreground_);
  const auto paper = static_cast<uint8_t>(display_.text_mode ? background_ : 0);
  // Cells count from 1 and pixels from 0: row 2, column 3 has its top left pixel at (16, 14).
  const int left = (col - 1) * kCellWidthPx;
  const int top = (row - 1) * kCellHeightPx;
  for (int dy = 0; dy < kCellHeightPx; ++dy) {
    for (int dx = 0; dx < kCellWidthPx; ++dx) {
      // Bit 7 is the leftmost pixel, so a row of 0x80 inks dx 0 alone.
      const bool set = (rows[dy] >> (7 - dx)) & 1;
      display_.Pixel(left + dx, top + dy) = set ? ink : paper;
    }
  }
  // The grid must follow the pixels so that it still tells which byte each cell shows.
  display_.Cell(row, col) = static_cast<char>(ch);
}

// --- turtle graphics ---

void Console::Plot(int x_px, int y_px, int color) {
  // Lines may run far outside the screen; their outside pixels are dropped here, which also keeps
  // the array index in range.
  if (x_px < 0 || x_px >= kScreenWidthPx || y_px < 0 || y_px >= kScreenHeightPx) return;
  display_.Pixel(x_px, y_px) = static_cast<uint8_t>(color);
}

// Plots in the text colour, not in the turtle's own draw_color_, which C sets.
void Console::SetPen(int x_px, int y_px) {
  pen_x_ = x_px;
  pen_y_ = y_px;
  Plot(x_px, y_px, foreground_);
}

// Both end points included; straight and diagonal lines set exactly the
// pixels (x0 + i*sx, y0 + i*sy).
void Console::Line(int x0, int y0, int x1, int y1, int color) {
  // Steps one pixel at a time, with `error` deciding whether x, y or both advance. From (0, 0) to
  // (3, 1) it starts at 2 and plots (0, 0), (1, 0), (2, 1), (3, 1). Equal end points plot one
  // pixel.
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int error = dx - dy;
  for (int x = x0, y = y0;;) {
    Plot(x, y, color);
    if (x == x1 && y == y1) break;
    // Taken once so that both tests judge the same error; the first may already have changed it.
    const int twice = 2 * error;
    if (twice > -dy) error -= dy, x += sx;
    if (twice < dx) error += dx, y += sy;
  }
}

// 4-connected: the border colour stops the fill, and so does the screen edge.
void Console::Fill(int x_px, int y_px, int fill_color, int border_color) {
  const auto inside = [](int x, int y) {
    return x >= 0 && x < kScreenWidthPx && y >= 0 && y < kScreenHeightPx;
  };
  // Starting off the screen or on the border colour paints nothing.
  if (!inside(x_px, y_px) || display_.Pixel(x_px, y_px) == border_color) return;
  // Tracking visited pixels, not colours, ends the fill even where the area already has the fill
  // colour, and lets it pass through such pixels.
  std::vector<bool> seen(display_.pixels.size(), false);
  std::vector<std::pair<int, int>> pending{{x_px, y_px}};
  seen[y_px * kScreenWidthPx + x_px] = true;
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    display_.Pixel(x, y) = static_cast<uint8_t>(fill_color);
    for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
      if (!inside(nx, ny) || seen[ny * kScreenWidthPx + nx]) continue;
      // Marked before the colour test, so each pixel is examined and queued at most once, border
      // pixels included.
      seen[ny * kScreenWidthPx + nx] = true;
      if (display_.Pixel(nx, ny) != border_color) pending.emplace_back(nx, ny);
    }
  }
}

namespace {

// Reads the commands of a turtle string one token at a time.
class TurtleReader {
 public:
  // Holds a view, not a copy: the text must stay alive while the reader is used.
  explicit TurtleReader(std::string_view text) : text_(text) {}

  // The next command letter, upper-cased; 0 at the end. Blanks and ";" are
  // separators.
  char NextCommand() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == ';')) ++pos_;
    if (pos_ >= text_.size()) return 0;
    return AsciiUpper(text_[pos_++]);
  }
  bool PeekSign() const {
    return pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-');
  }
  bool PeekDigit() const {
    return pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]));
  }
  // An optionally signed decimal number; a missing one is a malformed string.
  long Number() {
    // Blanks are skipped only ahead of a command letter, so a number has to follow its letter or
    // comma directly.
    long sign = 1;
    if (PeekSign()) sign = text_[pos_++] == '-' ? -1 : 1;
    if (!PeekDigit()) throw RunError(kIllegalFunctionCall, "turtle string");
    long value = 0;
    while (PeekDigit()) {
      value = value * 10 + (text_[pos_++] - '0');
      // Checked after each digit, so the value never grows past 327679 before it is refused. The
      // accepted range is -32767 to 32767.
      if (value > kTurtleNumberMax) throw RunError(kOverflow, "turtle string");
    }
    return sign * value;
  }
  void Comma() {
    if (pos_ >= text_.size() || text_[pos_] != ',') {
      throw RunError(kIllegalFunctionCall, "turtle string");
    }
    ++pos_;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

struct Step {
  char letter;
  int dx, dy;
};
// Movement per unit of length, with y growing downwards: U is therefore -1, and E, F, G and H are
// the diagonals clockwise from the upper right.
constexpr Step kSteps[] = {{'U', 0, -1}, {'D', 0, 1}, {'L', -1, 0}, {'R', 1, 0},
                           {'E', 1, -1}, {'F', 1, 1}, {'G', -1, 1}, {'H', -1, -1}};

// Targets are summed as long and clamped before they become int, which keeps the arithmetic in
// Line small.
int ClampToReach(long value) { return static_cast<int>(std::clamp(value, -kPenReach, kPenReach)); }

}  // namespace

// Runs each command as soon as it is read, so what came before a malformed one stays drawn. Pen
// position and draw colour carry over to the next call; a pending B does not.
void Console::DrawTurtle(std::string_view commands) {
  TurtleReader reader(commands);
  bool blind = false;  // set by B for the next movement
  const auto move_to = [&](long x, long y) {
    const int to_x = ClampToReach(x), to_y = ClampToReach(y);
    if (!blind) Line(pen_x_, pen_y_, to_x, to_y, draw_color_);
    pen_x_ = to_x;
    pen_y_ = to_y;
    blind = false;
  };
  while (char letter = reader.NextCommand()) {
    const auto step = std::find_if(std::begin(kSteps), std::end(kSteps),
                                   [&](const Step& s) { return s.letter == letter; });
    if (step != std::end(kSteps)) {
      // A bare letter moves one pixel. R10 with the pen at (100, 50) draws to (110, 50).
      const long length = reader.PeekDigit() ? reader.Number() : 1;
      move_to(pen_x_ + step->dx * length, pen_y_ + step->dy * length);
    } else if (letter == 'M') {
      // Must be looked at before Number consumes the sign. The sign of x alone decides for both
      // coordinates: from (100, 100), M+10,5 goes to (110, 105), while M10,+5 goes to (10, 5).
      const bool relative = reader.PeekSign();
      const long x = reader.Number();
      reader.Comma();
      const long y = reader.Number();
      if (relative) {
        move_to(pen_x_ + x, pen_y_ + y);
      } else {
        move_to(x, y);
      }
    } else if (letter == 'B') {
      // Lasts until a movement uses it up; C or P in between leaves it set.
      blind = true;
    } else if (letter == 'C') {
      const long color = reader.Number();
      RequireRange(color, 0, kColorCount - 1);
      draw_color_ = static_cast<int>(color);
    } else if (letter == 'P') {
      const long fill_color = reader.Number();
      reader.Comma();
      const long border_color = reader.Number();
      // Both colours are checked before the fill starts, so a bad one paints nothing.
      RequireRange(fill_color, 0, kColorCount - 1);
      RequireRange(border_color, 0, kColorCount - 1);
      Fill(pen_x_, pen_y_, static_cast<int>(fill_color), static_cast<int>(border_color));
    } else {
      throw RunError(kIllegalFunctionCall, "turtle string");
    }
  }
}

// --- bell, timer, command interpreter pause ---

void Console::SoundBell() { host_.SoundBell(); }

void Console::PauseSeconds(int seconds) {
  // The counter never exceeds 0, so 0 is its only visible state. The host learns of it here
  // because ShowMouse and HideMouse only count.
  host_.SetPointerVisible(pointer_counter_ == 0);
  host_.PauseSeconds(display_, seconds);
}

void Console::PauseForKey() {
  WriteText("Press any key to continue . . .", false);
  host_.SetPointerVisible(pointer_counter_ == 0);
  host_.WaitForKey(display_);
}

// --- pointer and keyboard ---

void Console::ResetPointer() {
  pointer_counter_ = -1;
  host_.ResetPointer();
}

void Console::SetPointerRatio(int horizontal, int vertical) {
  host_.SetPointerRatio(horizontal, vertical);
}

// Hides nest: after two HideMouse calls from 0 the counter is -2, and two ShowMouse calls are
// needed. Extra shows at 0 have no effect.
void Console::ShowMouse() {
  if (pointer_counter_ < 0) ++pointer_counter_;
}

void Console::HideMouse() {
  if (pointer_counter_ > kPointerCounterMin) --pointer_counter_;
}

PointerPoll Console::MouseStatus() {
  PointerPoll poll = host_.Poll(display_, pointer_counter_ == 0);
  // Key comparisons can then use capitals alone.
  poll.key = AsciiUpper(poll.key);
  return poll;
}

// --- the window around the screen ---

void Console::SetTitleFolder(std::string folder) {
  title_folder_ = std::move(folder);
  UpdateTitle();
}

void Console::SetTitleDetail(std::string detail) {
  title_detail_ = std::move(detail);
  UpdateTitle();
}

void Console::CopyLines(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its LF too; an empty list sends an empty text.
  for (const std::string& line : lines) text += line + '\n';
  host_.SetClipboardText(text);
}

void Console::UpdateTitle() {
  std::string title = "Quillmark";
  // An empty part is left out together with its dash.
  for (const std::string* part : {&title_folder_, &title_detail_}) {
    if (!part->empty()) title += " \u2014 " + *part;  // an em dash
  }
  // Makes it cheap to set the same detail on every poll.
  if (title == title_) return;
  title_ = std::move(title);
  host_.SetTitle(title_);
}

void ShowBellMessage(Console& console, const std::vector<std::string>& lines, int row, int col) {
  console.ClearScreen();
  console.SoundBell();
  console.SetTextColor(15);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Set for every line, since ending a line returns the cursor to column 1. SetTextCursor throws
    // below row 25, so the lines must fit under `row`.
    console.SetTextCursor(row + static_cast<int>(i), col);
    console.WriteText(lines[i], true);
  }
  console.SetTextColor(7);
  console.PauseSeconds(5);
}

}  // namespace qm
