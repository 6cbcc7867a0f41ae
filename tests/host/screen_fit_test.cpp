#include "host/screen_fit.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(WholeScreenScale, TakesTheLargestMultipleThatFitsBothWays) {
  EXPECT_EQ(WholeScreenScale(1600, 1200), 2);  // the width limits
  EXPECT_EQ(WholeScreenScale(2560, 1040), 2);  // the height limits
  EXPECT_EQ(WholeScreenScale(1920, 1050), 3);  // exactly three screens
  EXPECT_EQ(WholeScreenScale(1024, 349), 1);   // never below 1
}

struct FirstWindowCase {
  int usable_w, usable_h, border_w, border_h;
  double pixels_per_unit;
  WindowSize expected;
};

TEST(FirstWindowSize, FitsTheUsableAreaWithDecorationsInDrawablePixels) {
  const FirstWindowCase cases[] = {
      {1920, 1080, 0, 0, 1, {1920, 1050}},   // no decorations: scale 3
      {1920, 1080, 2, 31, 1, {1280, 700}},   // a title bar: 3 x 350 + 31 > 1080
      {1600, 1200, 0, 0, 1, {1280, 700}},    // the width limits
      {1920, 1080, 2, 31, 2, {1600, 875}},   // doubled pixels: scale 5 in 3200 x 2098
      {1280, 720, 0, 0, 1.5, {1280, 700}},   // scale 3 in 1920 x 1080 pixels
      {600, 300, 0, 0, 1, {640, 350}},       // never below one screen
      {3840, 2160, 0, 40, 1, {3840, 2100}},  // 4K with a panel-less title bar
      {1280, 720, 2, 25, 1, {640, 350}},     // a framed scale 2 is 1282 x 725
  };
  for (const FirstWindowCase& c : cases) {
    EXPECT_EQ(FirstWindowSize(c.usable_w, c.usable_h, c.border_w, c.border_h, c.pixels_per_unit),
              c.expected)
        << c.usable_w << "x" << c.usable_h << " at " << c.pixels_per_unit;
  }
}

struct StartCase {
  int usable_start, usable_length, length, border_before, border_after;
  int expected;
};

TEST(CentredWindowStart, CentresTheFramedWindowAndKeepsItsTitleBarInside) {
  const StartCase cases[] = {
      {0, 720, 350, 20, 5, 192},         // the frame from 172 to 547
      {0, 1280, 640, 1, 1, 320},         // the frame from 319 to 961
      {30, 1050, 700, 0, 0, 205},        // below a 30-unit panel, no decorations
      {0, 725, 700, 20, 5, 20},          // the frame fills the area exactly
      {0, 700, 700, 20, 5, 20},          // too tall: the title bar stays on screen
      {-1920, 1920, 1280, 1, 1, -1600},  // a display left of the first
  };
  for (const StartCase& c : cases) {
    EXPECT_EQ(CentredWindowStart(c.usable_start, c.usable_length, c.length, c.border_before,
                                 c.border_after),
              c.expected)
        << c.usable_start << "+" << c.usable_length << " for " << c.length;
  }
}

struct FitCase {
  int area_w, area_h;
  ScreenPlace expected;
};

TEST(FitScreen, CentresTheLargestWholeMultipleOrShrinksToFit) {
  const FitCase cases[] = {
      {640, 350, {0, 0, 640, 350}},      {1280, 700, {0, 0, 1280, 700}},
      {1000, 900, {180, 275, 640, 350}},  // bars on all four sides
      {1920, 1080, {0, 15, 1920, 1050}},  // full screen at scale 3
      {2000, 700, {360, 0, 1280, 700}},   // bars left and right only
      {1279, 699, {319, 174, 640, 350}},  // one short of scale 2
      {320, 175, {0, 0, 320, 175}},       // smaller than one screen
      {400, 400, {0, 91, 400, 218}},      // shrunk, keeping its shape
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FitScreen(c.area_w, c.area_h), c.expected) << c.area_w << "x" << c.area_h;
  }
}

struct PixelCase {
  ScreenPlace place;
  double area_x, area_y;
  ScreenPixel expected;
};

TEST(ScreenPixelAt, MapsThroughScaleAndBarsAndClampsToTheScreen) {
  const ScreenPlace letterboxed{180, 275, 640, 350};
  const ScreenPlace doubled{0, 0, 1280, 700};
  const ScreenPlace halved{0, 0, 320, 175};
  const PixelCase cases[] = {
      {letterboxed, 180, 275, {0, 0}},     {letterboxed, 819.9, 624.9, {639, 349}},
      {letterboxed, 179.9, 274.9, {0, 0}},  // on the bars: clamped
      {letterboxed, 999, 899, {639, 349}}, {letterboxed, 717, 589, {537, 314}},
      {doubled, 1075, 629, {537, 314}},    {doubled, 1074, 628, {537, 314}},
      {doubled, 1076, 630, {538, 315}},    {doubled, 1279, 699, {639, 349}},
      {halved, 160, 87.5, {320, 175}},     {halved, 319.9, 174.9, {639, 349}},
  };
  for (const PixelCase& c : cases) {
    EXPECT_EQ(ScreenPixelAt(c.place, c.area_x, c.area_y), c.expected)
        << c.area_x << "," << c.area_y;
  }
}

}  // namespace
}  // namespace qm
