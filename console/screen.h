// Screen, text, drawing, pointer and keyboard: the console services every
// screen of the program is drawn and driven through. Positions are text
// (row, col) counted from 1 and pixels (x, y) counted from 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace qm {

class Console {
 public:
  explicit Console(Host& host);

  // --- display modes and text ---
  void SetGraphicsMode();  // 640 x 350, 16 colours, blank screen
  void SetTextMode();      // 80 x 25 text mode
  // Fills the screen with colour 0 (text mode: blanks in the current
  // background), blanks the grid shadow, puts the cursor at (1, 1).
  void ClearScreen();
  // Text colour; in text mode `background` (0..7) sets the cell background.
  void SetTextColor(int foreground, int background = -1);
  void SetBackground(int palette_value);  // what index 0 shows as
  void SetTextCursor(int row, int col);
  // Writes at the cursor, one opaque cell per byte; cells past column 80 or
  // below row 25 are clipped. With `end_line` the cursor moves to column 1 of
  // the next row.
  void WriteText(std::string_view text, bool end_line);
  int text_row() const { return row_; }
  int text_col() const { return col_; }
  int text_color() const { return foreground_; }

  // --- turtle graphics ---
  // Moves the pen to (x, y) and plots that pixel in the current text colour.
  void SetPen(int x_px, int y_px);
  // Interprets a turtle string (C U D L R E F G H M B P) from the pen.
  void DrawTurtle(std::string_view commands);
  int pen_x() const { return pen_x_; }
  int pen_y() const { return pen_y_; }

  // --- bell, timer, command interpreter pause ---
  void SoundBell();
  void PauseSeconds(int seconds);  // a key press ends it early
  // The "Pause" command: writes "Press any key to continue . . ." at the
  // cursor and waits for one key.
  void PauseForKey();

  // --- pointer and keyboard ---
  void ResetPointer();  // hidden (counter -1), at its reset position
  void SetPointerRatio(int horizontal, int vertical);
  void ShowMouse();  // raises the visibility counter, never above 0
  void HideMouse();  // lowers it
  int pointer_counter() const { return pointer_counter_; }
  // One poll: position, buttons, left presses since the last poll (reset by
  // the read), and one key from the buffer, upper-cased.
  PointerPoll MouseStatus();

  // --- the window around the screen ---
  // The window's title names the season folder ("Quillmark — FOLDER");
  // `detail`, when not empty, follows it ("Quillmark — FOLDER — detail").
  // The host hears of a title only when it changes.
  void SetTitleFolder(std::string folder);
  void SetTitleDetail(std::string detail);
  const std::string& window_title() const { return title_; }
  // Puts lines of text (UTF-8) on the desktop's clipboard with LF line ends.
  void CopyLines(const std::vector<std::string>& lines);

  const Display& display() const { return display_; }
  Display& display() { return display_; }

 private:
  void PutGlyph(int row, int col, unsigned char ch);
  void Plot(int x_px, int y_px, int color);
  void Line(int x0, int y0, int x1, int y1, int color);
  void Fill(int x_px, int y_px, int fill_color, int border_color);

  void UpdateTitle();

  Host& host_;
  Display display_;
  std::string title_folder_, title_detail_, title_ = "Quillmark";
  int row_ = 1, col_ = 1;
  int foreground_ = 7, background_ = 0;
  int pen_x_ = 0, pen_y_ = 0, draw_color_ = 7;
  int pointer_counter_ = -1;
};

// A message on a cleared screen with the bell: `lines` in bright white from
// (row, col) down, then text colour 7, held 5 seconds or until a key.
void ShowBellMessage(Console& console, const std::vector<std::string>& lines, int row, int col);

}  // namespace qm
