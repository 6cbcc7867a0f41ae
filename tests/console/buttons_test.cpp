/*
 * Checks the bevelled button outlines, the arrow images and the drawing and pressing of captioned
 * buttons by reading back the pixels they leave on a console. The outline builder is first held
 * equal to the stored image strings, so the later tests can use either form. Each drawing test
 * clears the screen or starts on a fresh one, draws at a known anchor, and compares single pixels
 * or the whole screen with an expected picture. Expected outlines come from drawing the same image
 * alone on a second console, and text is checked through the character grid, the cursor and the
 * text colour.
 */
#include "console/buttons.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "tests/console/fake_host.h"

namespace qm {
namespace {

using Pixels = decltype(Display::pixels);

class ButtonsTest : public GraphicsConsoleTest {
 protected:
  // The screen after drawing `image` at (x, y) on a blank screen.
  Pixels Alone(const std::string& image, int x, int y) {
    // A second host and console keep the reference drawing apart from the fixture's screen, pen
    // and colours. The pixels are returned by value because both objects end with this call.
    FakeHost other_host;
    Console other(other_host);
    other.SetGraphicsMode();
    other.SetPen(x, y);
    other.DrawTurtle(image);
    return other.display().pixels;
  }
};

TEST(BevelBox, ReproducesTheImageCatalogue) {
  const struct {
    const std::string& image;
    int w, h;
    bool raised;
  } catalogue[] = {
      {images::Raised150x20, 150, 20, true},  {images::Sunken150x20, 150, 20, false},
      {images::Raised584x20, 584, 20, true},  {images::Raised68x10, 68, 10, true},
      {images::Sunken68x10, 68, 10, false},   {images::Raised70x10, 70, 10, true},
      {images::Raised108x9, 108, 9, true},    {images::Sunken108x9, 108, 9, false},
      {images::Raised108x10, 108, 10, true},  {images::Sunken150x139, 150, 139, false},
      {images::Sunken108x20, 108, 20, false}, {images::Sunken584x20, 584, 20, false},
      {images::Sunken70x10, 70, 10, false},   {images::Sunken108x10, 108, 10, false},
  };
  for (const auto& entry : catalogue) {
    EXPECT_EQ(BevelBox(entry.w, entry.h, entry.raised), entry.image);
  }
  // An arrow image begins with the raised 18 x 8 outline and goes on with the arrow itself, so
  // only that leading part is compared.
  EXPECT_EQ(BevelBox(18, 8, true), images::ArrowUp.substr(0, BevelBox(18, 8, true).size()));
  EXPECT_EQ(BevelBox(18, 8, true), images::ArrowDown.substr(0, BevelBox(18, 8, true).size()));
}

TEST_F(ButtonsTest, EachEdgeAndItsCornerHaveTheirColour) {
  const int x = 100, y = 50, w = 30, h = 12;
  // Sunken swaps the colours of opposite edges: 7 and 1 change places between top and bottom, 8
  // and 15 between left and right.
  const struct {
    bool raised;
    int top, right, bottom, left;
  } looks[] = {{true, 7, 8, 1, 15}, {false, 1, 15, 7, 8}};
  for (const auto& look : looks) {
    console.ClearScreen();
    console.SetPen(x, y);
    console.DrawTurtle(BevelBox(w, h, look.raised));
    // The outline reaches past its nominal size: with x = 100, y = 50, w = 30, h = 12 it covers
    // columns 98 to 132 and rows 50 to 66. The anchor pixel has the left edge's colour, so the top
    // edge is probed from x + 1.
    const std::pair<std::pair<int, int>, int> expected[] = {
        {{x + 1, y}, look.top},
        {{x + w, y}, look.top},
        {{x + w + 1, y + 1}, look.top},
        {{x + w + 2, y + 2}, look.right},
        {{x + w + 2, y + h + 2}, look.right},
        {{x + w + 1, y + h + 3}, look.right},
        {{x + w, y + h + 4}, look.bottom},
        {{x, y + h + 4}, look.bottom},
        {{x - 1, y + h + 3}, look.bottom},
        {{x - 2, y + h + 2}, look.left},
        {{x - 2, y + 2}, look.left},
        {{x - 1, y + 1}, look.left},
        {{x, y}, look.left},
        {{x + 10, y + 6}, 0},  // inside: not painted
    };
    for (const auto& [at, color] : expected) {
      EXPECT_EQ(display().Pixel(at.first, at.second), color)
          << (look.raised ? "raised" : "sunken") << " at " << at.first << "," << at.second;
    }
    // The outline is a closed path, so the pen ends on the anchor where it started.
    EXPECT_EQ(console.pen_x(), x);
    EXPECT_EQ(console.pen_y(), y);
  }
}

TEST_F(ButtonsTest, SunkenOverRaisedReplacesEveryOutlinePixel) {
  const std::pair<int, int> sizes[] = {{150, 20}, {68, 10}, {108, 9}, {108, 10}, {584, 20}};
  for (const auto& [w, h] : sizes) {
    console.ClearScreen();
    console.SetPen(28, 8);
    console.DrawTurtle(BevelBox(w, h, true));
    console.SetPen(28, 8);
    console.DrawTurtle(BevelBox(w, h, false));
    // Equality with the sunken image drawn alone shows that both looks cover the same pixels; a
    // raised pixel left over would differ.
    EXPECT_TRUE(display().pixels == Alone(BevelBox(w, h, false), 28, 8)) << w << "x" << h;
  }
}

// The pixels of the solid arrow inside its 18 x 8 box, relative to the anchor.
std::set<std::pair<int, int>> ArrowShape(bool up) {
  // For the up arrow the tip is (9, 2) and the head widens to columns 5 to 13 on row 6; the stem
  // fills columns 8 to 10 on rows 6 to 10. The set absorbs the three pixels that head and stem
  // share on row 6.
  std::set<std::pair<int, int>> shape;
  for (int i = 0; i <= 4; ++i) {
    const int head_row = up ? 2 + i : 10 - i;  // the head narrows to the tip
    for (int x = 9 - i; x <= 9 + i; ++x) shape.insert({x, head_row});
  }
  for (int row = up ? 6 : 2; row <= (up ? 10 : 6); ++row) {
    for (int x = 8; x <= 10; ++x) shape.insert({x, row});
  }
  return shape;
}

TEST_F(ButtonsTest, ArrowsAreSolidAndStayInsideTheirOutlines) {
  for (const bool up : {true, false}) {
    const int x = up ? 586 : 520, y = up ? 84 : 238;
    console.ClearScreen();
    // The arrow must come out in colour 7 even though the text colour is 0.
    console.SetTextColor(0);
    console.SetPen(3, 3);  // the leading blind move makes this irrelevant
    console.DrawTurtle("BM" + std::to_string(x) + "," + std::to_string(y) +
                       (up ? images::ArrowUp : images::ArrowDown));
    const std::set<std::pair<int, int>> shape = ArrowShape(up);
    for (int dy = 1; dy <= 11; ++dy) {
      for (int dx = 0; dx <= 18; ++dx) {
        const int expected = shape.count({dx, dy}) ? 7 : 0;
        EXPECT_EQ(display().Pixel(x + dx, y + dy), expected)
            << (up ? "up" : "down") << " at +" << dx << ",+" << dy;
      }
    }
    // Nothing outside the box's outermost pixels.
    int outside = 0;
    for (int py = 0; py < kScreenHeightPx; ++py) {
      for (int px = 0; px < kScreenWidthPx; ++px) {
        // The 18 x 8 box extends 2 pixels to the left, 2 beyond its width and 4 below its height,
        // hence x - 2 to x + 20 and y to y + 12.
        const bool in_box = px >= x - 2 && px <= x + 20 && py >= y && py <= y + 12;
        outside += !in_box && display().Pixel(px, py) != 0;
      }
    }
    EXPECT_EQ(outside, 0);
  }
}

TEST_F(ButtonsTest, DrawButtonWritesTheCaptionThenTheOutline) {
  DrawButton(console, 20, 8, "Select Page", 46, 265, images::Raised108x10);
  // Rows and columns count from 1, the grid from 0: row 20, column 8 is index 19 * 80 + 7.
  EXPECT_EQ(std::string(&display().grid[19 * 80 + 7], 11), "Select Page");
  EXPECT_EQ(console.text_row(), 21);
  EXPECT_EQ(console.text_col(), 1);
  EXPECT_TRUE(display().pixels == [&] {
    // Cells are 8 x 14 pixels: column 8 starts at (8 - 1) * 8 = 56, eleven characters end before
    // 144, and row 20 starts at 19 * 14 = 266. These pixels are copied from the display itself, so
    // the comparison only judges the rest of the screen.
    Pixels outline = Alone(images::Raised108x10, 46, 265);
    // The caption cells lie inside the outline and overlap none of it.
    for (int py = 266; py < 280; ++py) {
      for (int px = 56; px < 144; ++px) outline[py * kScreenWidthPx + px] = display().Pixel(px, py);
    }
    return outline;
  }());
  DrawButton(console, 24, 8, "Row24", 46, 321, images::Raised108x9, false, 15);
  // With false the cursor stays behind the caption, at column 8 + 5 = 13, instead of moving to the
  // next line.
  EXPECT_EQ(console.text_row(), 24);
  EXPECT_EQ(console.text_col(), 13);
  EXPECT_EQ(console.text_color(), 15);
}

TEST_F(ButtonsTest, PressButtonDrawsTheSunkenImageOfItsStyle) {
  const struct {
    PressStyle style;
    const std::string* image;
    std::string raised;  // the look the screen drew before the press
  } styles[] = {
      {PressStyle::kSunken150x20, &images::Sunken150x20, images::Raised150x20},
      {PressStyle::kSunken150x139, &images::Sunken150x139, BevelBox(150, 139, true)},
      {PressStyle::kSunken108x20, &images::Sunken108x20, BevelBox(108, 20, true)},
      {PressStyle::kSunken584x20, &images::Sunken584x20, images::Raised584x20},
      {PressStyle::kSunken70x10, &images::Sunken70x10, images::Raised70x10},
      {PressStyle::kCaptionOnly, nullptr, images::Raised68x10},
      {PressStyle::kSunken108x9, &images::Sunken108x9, images::Raised108x9},
      {PressStyle::kSunken108x10, &images::Sunken108x10, images::Raised108x10},
      {PressStyle::kSunken108x10Save, &images::Sunken108x10, images::Raised108x10},
      // Values outside the enumeration press the caption only.
      {static_cast<PressStyle>(9), nullptr, images::Raised108x10},
      {static_cast<PressStyle>(-1), nullptr, images::Raised108x10},
      {static_cast<PressStyle>(100), nullptr, images::Raised108x10},
  };
  for (const auto& entry : styles) {
    const PressStyle style = entry.style;
    const int number = static_cast<int>(style);
    EXPECT_EQ(PressedImage(style), entry.image) << number;
    console.ClearScreen();
    console.ShowMouse();
    DrawButton(console, 2, 5, "Go", 28, 8, entry.raised);
    const Pixels raised = display().pixels;
    PressButton(console, 2, 5, "Go", 28, 8, style, false);
    // Without an image the expected outline is all zeros, so the raised look must survive
    // everywhere outside the caption cells.
    const Pixels sunken = entry.image ? Alone(*entry.image, 28, 8) : Pixels{};
    int wrong = 0, white = 0;
    for (int py = 0; py < kScreenHeightPx; ++py) {
      for (int px = 0; px < kScreenWidthPx; ++px) {
        const size_t at = py * kScreenWidthPx + px;
        const bool in_caption = px >= 32 && px < 48 && py >= 14 && py < 28;
        const uint8_t shown = display().pixels[at];
        // The outline is tested before the caption because they can cross: a 108 x 9 box at y = 8
        // has its bottom edge on row 8 + 9 + 4 = 21, within the caption's rows 14 to 27.
        if (sunken[at] != 0) {
          wrong += shown != sunken[at];  // the outline is drawn over everything
        } else if (in_caption) {
          wrong += shown != 0 && shown != 15;
          white += shown == 15;
        } else {
          wrong += shown != raised[at];  // nothing else changes
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "style " << number;
    EXPECT_GT(white, 0) << "style " << number;
    // The caption is pressed in white, 15, but the text colour is back at 7 afterwards. A counter
    // of -1 means the pointer shown before the press is hidden again.
    EXPECT_EQ(console.text_color(), 7);
    EXPECT_EQ(console.pointer_counter(), -1);
  }
  EXPECT_TRUE(host.pauses.empty());
}

TEST_F(ButtonsTest, PressButtonWithWaitPausesOneSecond) {
  PressButton(console, 23, 66, "Exit", 462, 302, PressStyle::kSunken150x20, true);
  // One entry of 1 is expected here, while the presses without waiting above record no pause.
  EXPECT_EQ(host.pauses, std::vector<int>{1});
  EXPECT_EQ(std::string(&display().grid[22 * 80 + 65], 4), "Exit");
}

}  // namespace
}  // namespace qm
