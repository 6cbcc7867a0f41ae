/*
 * Drives a console on a recording host and checks both the display it produces and the requests
 * the host receives. Text and turtle commands change one shared display: text goes into its
 * character grid and its pixels, while drawing is checked in the pixels alone. Cursor, pen,
 * colours and pointer counter carry over from call to call, so the order of the calls in a test
 * matters. Text positions count from 1, pixel positions from 0. A fixture gives each test that
 * uses it a fresh console in graphics mode, with text colour 7.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/run_error.h"
#include "console/font.h"
#include "tests/console/fake_host.h"
#include "tests/support/cells.h"
#include "tests/support/error_code.h"

namespace qm {
namespace {

using testing::CellColors;
using testing::CellShows;
using testing::ErrorCodeOf;
using testing::GridRow;
using testing::kNoError;

// Starts inside out, so the first pixel found sets all four sides through min and max. On a blank
// display count stays 0 and left stays greater than right, so check count before relying on the
// sides.
struct Bounds {
  int left = kScreenWidthPx, right = -1, top = kScreenHeightPx, bottom = -1;
  int count = 0;
};

// The extent of every pixel that is not colour 0.
Bounds Drawn(const Display& display) {
  Bounds b;
  for (int y = 0; y < kScreenHeightPx; ++y) {
    for (int x = 0; x < kScreenWidthPx; ++x) {
      // Black text cells and anything drawn in colour 0 are invisible to this scan. The background
      // set by SetBackground in graphics mode does not count either, because it changes
      // color0_value and leaves the pixels at 0.
      if (display.Pixel(x, y) == 0) continue;
      b.left = std::min(b.left, x), b.right = std::max(b.right, x);
      b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
      ++b.count;
    }
  }
  return b;
}

using ConsoleTest = GraphicsConsoleTest;

TEST(ConsoleModes, StartsInTextModeAndSwitches) {
  // Builds its own console because the fixture has already left text mode by the time a test body
  // runs.
  FakeHost host;
  Console console(host);
  EXPECT_TRUE(console.display().text_mode);
  EXPECT_EQ(GridRow(console.display(), 1), std::string(80, ' '));
  console.SetGraphicsMode();
  EXPECT_FALSE(console.display().text_mode);
  console.SetBackground(9);
  EXPECT_EQ(console.display().color0_value, 9);
  console.SetTextMode();
  EXPECT_TRUE(console.display().text_mode);
}

TEST_F(ConsoleTest, TextCellsAreOpaqueAndShadowedInTheGrid) {
  console.SetTextCursor(3, 10);
  // With false the cursor stays behind the text, at column 10 + 2 = 12. With true, as further
  // down, it goes to column 1 of the next row.
  console.WriteText("Hi", false);
  EXPECT_EQ(console.text_row(), 3);
  EXPECT_EQ(console.text_col(), 12);
  EXPECT_TRUE(CellShows(display(), 3, 10, 'H', 7, 0));
  EXPECT_TRUE(CellShows(display(), 3, 11, 'i', 7, 0));
  EXPECT_EQ(GridRow(display(), 3).substr(9, 3), "Hi ");

  // The same text again in colour 15 replaces it completely, even over a
  // drawing underneath.
  console.DrawTurtle("bm72,28c7r20");
  // Cells are 8 x 14 pixels, so row 3, column 10 begins at x = 9 * 8 = 72, y = 2 * 14 = 28. The
  // line just drawn therefore crosses the top pixel row of both cells, and any colour 7 left there
  // would show that text is not opaque.
  console.SetTextCursor(3, 10);
  console.SetTextColor(15);
  console.WriteText("Hi", true);
  for (int col : {10, 11}) {
    EXPECT_EQ(CellColors(display(), 3, col).count(7), 0u) << col;
    EXPECT_TRUE(CellShows(display(), 3, col, col == 10 ? 'H' : 'i', 15, 0));
  }
  EXPECT_EQ(console.text_row(), 4);
  EXPECT_EQ(console.text_col(), 1);
}

TEST_F(ConsoleTest, ControlBytesShowAPlaceholderAndTheUpperHalfCodePage437) {
  console.SetTextCursor(1, 1);
  const std::string bytes("\x01\x7F\x82\xDB\xE9", 5);
  console.WriteText(bytes, false);
  EXPECT_EQ(GridRow(display(), 1).substr(0, 5), bytes);  // the grid keeps the bytes
  EXPECT_TRUE(CellShows(display(), 1, 4, 0xDB, 7, 0));
  for (int ch = 33; ch <= 126; ++ch) {
    EXPECT_NE(Glyph(static_cast<unsigned char>(ch)), (std::array<uint8_t, 14>{})) << ch;
    // Glyph(0) is the yardstick for a missing shape: a printable character must be neither blank
    // nor equal to it.
    EXPECT_NE(Glyph(static_cast<unsigned char>(ch)), Glyph(0)) << ch;
  }
  EXPECT_EQ(Glyph(' '), (std::array<uint8_t, 14>{}));
  EXPECT_EQ(Glyph(0x01), Glyph(0x7F));
  // Every byte of the upper half has a glyph of its own; a few decisive ones.
  for (int ch = 0x80; ch <= 0xFE; ++ch)
    EXPECT_NE(Glyph(static_cast<unsigned char>(ch)), Glyph(0)) << ch;
  EXPECT_EQ(Glyph(0xFF), (std::array<uint8_t, 14>{}));  // no-break space
  EXPECT_EQ(Glyph(0xDB), (std::array<uint8_t, 14>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));  // █
  EXPECT_NE(Glyph(0x82), Glyph('e'));                                                     // é
  EXPECT_NE(Glyph(0xC4), Glyph('-'));                                                     // ─
  EXPECT_NE(Glyph(0xE3), Glyph(0xF3));  // π and ≤
}

TEST_F(ConsoleTest, TextPastTheLastColumnOrRowIsClipped) {
  console.SetTextCursor(25, 78);
  // Columns 78 to 80 take A, B and C; the rest is dropped rather than wrapped. Ending the line
  // then moves the cursor below row 25, a position SetTextCursor itself refuses.
  console.WriteText("ABCDEF", true);
  EXPECT_EQ(GridRow(display(), 25).substr(77), "ABC");
  console.WriteText("XYZ", true);  // below row 25: nowhere
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(GridRow(display(), row), std::string(80, ' '));
  const Bounds b = Drawn(display());
  // The last row starts at y = 24 * 14 = 336 and column 78 at x = 77 * 8 = 616, so a pixel above
  // or left of that would mean text had wrapped or scrolled.
  EXPECT_GE(b.left, 77 * kCellWidthPx);
  EXPECT_GE(b.top, 24 * kCellHeightPx);
}

TEST_F(ConsoleTest, ClearScreenBlanksPixelsGridAndHomesTheCursor) {
  console.SetTextCursor(5, 5);
  console.WriteText("text", false);
  console.DrawTurtle("c15bm10,10r100");
  console.ClearScreen();
  EXPECT_EQ(Drawn(display()).count, 0);
  EXPECT_EQ(GridRow(display(), 5), std::string(80, ' '));
  EXPECT_EQ(console.text_row(), 1);
  EXPECT_EQ(console.text_col(), 1);
}

TEST_F(ConsoleTest, TextModeCellsUseTheirBackground) {
  console.SetTextMode();
  console.SetTextCursor(2, 1);
  console.SetTextColor(7, 4);
  console.WriteText("E", true);
  EXPECT_TRUE(CellShows(display(), 2, 1, 'E', 7, 4));
  EXPECT_EQ(CellColors(display(), 2, 2), std::set<int>{0});  // cleared to black
  // In text mode clearing fills the cells with the current background, here 4, whereas in graphics
  // mode it leaves every pixel 0.
  console.ClearScreen();
  EXPECT_EQ(CellColors(display(), 10, 10), std::set<int>{4});
}

TEST_F(ConsoleTest, OutOfRangeArgumentsAreErrors) {
  EXPECT_EQ(ErrorCodeOf([&] { console.SetTextCursor(26, 1); }), kIllegalFunctionCall);
  EXPECT_EQ(ErrorCodeOf([&] { console.SetTextCursor(1, 81); }), kIllegalFunctionCall);
  EXPECT_EQ(ErrorCodeOf([&] { console.SetTextColor(16); }), kIllegalFunctionCall);
  EXPECT_EQ(ErrorCodeOf([&] { console.SetBackground(64); }), kIllegalFunctionCall);
  // In turn: an unknown letter, a colour above 15, a move without y, a fill without its border
  // colour, and a distance that is too long. The test accepts any error code here.
  for (const char* bad : {"x5", "c16", "m10", "p7", "r99999"}) {
    EXPECT_NE(ErrorCodeOf([&] { console.DrawTurtle(bad); }), kNoError) << bad;
  }
}

TEST_F(ConsoleTest, SetPenPlotsInTheTextColour) {
  console.SetTextColor(15);
  console.SetPen(100, 200);
  EXPECT_EQ(display().Pixel(100, 200), 15);
  EXPECT_EQ(Drawn(display()).count, 1);
  console.SetPen(-5, 400);  // off the screen: nothing, and nothing out of bounds
  EXPECT_EQ(Drawn(display()).count, 1);
  // The pen keeps its position off the screen instead of being clamped, so a later relative move
  // starts from there.
  EXPECT_EQ(console.pen_x(), -5);
}

TEST_F(ConsoleTest, BevelFrameSpansItsOutermostPixelsAndReturnsThePen) {
  console.SetPen(46, 265);
  // The pen goes from (46,265) to (154,265), (156,267), (156,277), (154,279), (46,279), (44,277),
  // (44,267) and back to (46,265). The diagonals push the sides 2 pixels beyond the starting x,
  // hence 44 and 156.
  console.DrawTurtle("c7r108f2c8d10g2c1l108h2c15u10e2");
  const Bounds b = Drawn(display());
  EXPECT_EQ(b.left, 44);
  EXPECT_EQ(b.right, 156);
  EXPECT_EQ(b.top, 265);
  EXPECT_EQ(b.bottom, 279);
  EXPECT_EQ(console.pen_x(), 46);
  EXPECT_EQ(console.pen_y(), 265);
  // A closed outline: as many pixels as its edges are long.
  EXPECT_EQ(b.count, 2 * (108 + 10) + 4 * 2);
}

TEST_F(ConsoleTest, LinesIncludeBothEndPoints) {
  const struct {
    const char* commands;
    int x, y;    // pen afterwards
    int pixels;  // pixels drawn
  } cases[] = {
      {"c15r3", 13, 10, 4},     {"C15D3", 10, 13, 4},   {"c15l3", 7, 10, 4},
      {"c15u3", 10, 7, 4},      {"c15e3", 13, 7, 4},    {"c15F3", 13, 13, 4},
      {"c15g3", 7, 13, 4},      {"c15h3", 7, 7, 4},     {"c15m20,10", 20, 10, 11},
      {"c15M+5,-5", 15, 5, 6},  {"c15m-2,4", 8, 14, 5}, {"c15bm20,30", 20, 30, 0},
      {"c15BM+9,2", 19, 12, 0}, {"c15bf1", 11, 11, 0},  {"c15r0", 10, 10, 1},
  };
  // A line of length n paints n + 1 pixels, so r3 paints 4 and r0 one. A sign before x makes both
  // coordinates relative: m-2,4 goes from (10,10) to (8,14), and its longer side of 4 gives 5
  // pixels. A b prefix moves without painting.
  for (const auto& c : cases) {
    console.ClearScreen();
    console.DrawTurtle("bm10,10");
    console.DrawTurtle(c.commands);
    EXPECT_EQ(console.pen_x(), c.x) << c.commands;
    EXPECT_EQ(console.pen_y(), c.y) << c.commands;
    EXPECT_EQ(Drawn(display()).count, c.pixels) << c.commands;
  }
  console.ClearScreen();
  console.DrawTurtle("bm10,10c15f3");
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(display().Pixel(10 + i, 10 + i), 15);
}

TEST_F(ConsoleTest, BlindAbsoluteMoveIgnoresWhereThePenStood) {
  console.SetPen(3, 3);
  console.DrawTurtle("BM586,84c7r18");
  // Colour 0 keeps the second SetPen from leaving a visible pixel at (300,300).
  console.SetTextColor(0);
  console.SetPen(300, 300);
  console.DrawTurtle("BM586,84c7r18");
  const Bounds b = Drawn(display());
  EXPECT_EQ(b.left, 3);  // only the SetPen pixel besides the line
  EXPECT_EQ(display().Pixel(586, 84), 7);
  EXPECT_EQ(display().Pixel(604, 84), 7);
  EXPECT_EQ(display().Pixel(605, 84), 0);
  EXPECT_EQ(console.pen_x(), 604);
}

TEST_F(ConsoleTest, PixelsOffTheScreenAreClipped) {
  // Only x 630 to 639 of the first line is visible, which makes the 10 pixels. The pen itself runs
  // on to (660,375), so the relative move lands at (640,355), still outside. A clamped pen would
  // have come back into view and painted the diagonal.
  console.DrawTurtle("bm630,345c15r30d30bm-20,-20f10bm+5,5p15,15");
  EXPECT_EQ(display().Pixel(639, 345), 15);
  EXPECT_EQ(display().Pixel(0, 0), 0);  // the fill started off the screen
  EXPECT_EQ(Drawn(display()).count, 10);
}

TEST_F(ConsoleTest, FillIsFourConnectedAndStopsAtItsBorderColour) {
  // A diamond of diagonal lines is a closed border for a 4-connected fill.
  console.DrawTurtle("bm100,50c15f10g10h10e10bm100,52p7,15");
  // At y = 60 the border stands at x = 90 and 110, so 91 is just inside and 89 just outside. A
  // fill that also stepped diagonally would slip between the border pixels.
  EXPECT_EQ(display().Pixel(100, 60), 7);
  EXPECT_EQ(display().Pixel(91, 60), 7);
  EXPECT_EQ(display().Pixel(89, 60), 0);
  EXPECT_EQ(display().Pixel(100, 49), 0);
  EXPECT_EQ(display().Pixel(95, 50), 0);  // outside, next to a corner
  // A pixel of another colour inside is painted over, not a border.
  console.ClearScreen();
  console.DrawTurtle("bm10,10c15r10d10l10u10bm15,15c8r0bm12,12p7,15");
  EXPECT_EQ(display().Pixel(15, 15), 7);
  // On the border colour itself nothing is painted.
  console.DrawTurtle("bm10,10p8,15");
  // The fill started on the square's corner, which already has the border colour. Colour 7 at
  // (12,12) shows that 8 did not spread inside either.
  EXPECT_EQ(display().Pixel(10, 10), 15);
  EXPECT_EQ(display().Pixel(12, 12), 7);
}

TEST_F(ConsoleTest, FillWithoutBorderStopsAtTheScreenEdge) {
  console.DrawTurtle("bm320,175p1,15");
  EXPECT_EQ(Drawn(display()).count, kScreenWidthPx * kScreenHeightPx);
}

TEST_F(ConsoleTest, BellPauseAndThePausePrompt) {
  console.SoundBell();
  console.PauseSeconds(5);
  console.SetTextCursor(14, 1);
  console.PauseForKey();
  EXPECT_EQ(host.bells, 1);
  EXPECT_EQ(host.pauses, std::vector<int>{5});
  EXPECT_EQ(host.key_waits, 1);
  const std::string prompt = "Press any key to continue . . .";
  // The grid is copied when the host is asked to wait, which proves the prompt is written before
  // the wait. Row 14 begins at index 13 * 80 = 1040; the 31 characters leave the cursor at column
  // 32.
  EXPECT_EQ(host.grid_at_key_wait.substr(13 * 80, prompt.size()), prompt);
  EXPECT_EQ(console.text_row(), 14);
  EXPECT_EQ(console.text_col(), 1 + static_cast<int>(prompt.size()));
}

TEST_F(ConsoleTest, PointerCounterAndPolls) {
  console.ResetPointer();
  console.SetPointerRatio(4, 8);
  EXPECT_EQ(host.resets, 1);
  EXPECT_EQ(host.ratio_h, 4);
  EXPECT_EQ(host.ratio_v, 8);
  EXPECT_EQ(console.pointer_counter(), -1);
  console.ShowMouse();
  console.ShowMouse();
  EXPECT_EQ(console.pointer_counter(), 0);  // never above 0
  host.polls.push_back({10, 20, 2, 3, "q"});
  const PointerPoll poll = console.MouseStatus();
  EXPECT_EQ(poll.x_px, 10);
  EXPECT_EQ(poll.y_px, 20);
  EXPECT_EQ(poll.buttons, 2);
  EXPECT_EQ(poll.left_presses, 3);
  EXPECT_EQ(poll.key, "Q");
  // Hiding has no floor at -1: two calls take the counter from 0 to -2, and one ShowMouse brings
  // it only to -1, still hidden. The next poll finds the queue empty and gets a default answer,
  // but its visibility is recorded all the same.
  console.HideMouse();
  console.HideMouse();
  console.ShowMouse();
  EXPECT_EQ(console.pointer_counter(), -1);
  console.MouseStatus();
  EXPECT_EQ(host.visible_at_poll, (std::vector<bool>{true, false}));
  console.ResetPointer();
  EXPECT_EQ(console.pointer_counter(), -1);
}

// A pause shows the pointer as the counter stands when it begins: hidden
// during a button's pressed look, shown at a prompt the screen waits at.
TEST_F(ConsoleTest, PausesShowThePointerOnlyAtCounterZero) {
  console.ResetPointer();
  console.PauseSeconds(1);
  console.ShowMouse();
  console.PauseForKey();
  console.HideMouse();
  console.PauseForKey();
  console.ShowMouse();
  console.PauseSeconds(1);
  // The counter stands at -1, 0, -1 and 0 at the four waits. Exactly four entries also means that
  // ShowMouse and HideMouse do not notify the host themselves.
  EXPECT_EQ(host.visible_at_wait, (std::vector<bool>{false, true, false, true}));
}

}  // namespace
}  // namespace qm
