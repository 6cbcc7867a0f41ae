// Where the 640 x 350 screen lies in a window, and which screen pixel a point
// of the window shows. Plain arithmetic, apart from SDL so that it can be
// tested on its own; the window host lays its window out with it.
#pragma once

#include <algorithm>
#include <cmath>

#include "host/host.h"

namespace qm {

// The largest whole multiple of the screen that fits into w x h; at least 1.
inline int WholeScreenScale(int width_px, int height_px) {
  return std::max(1, std::min(width_px / kScreenWidthPx, height_px / kScreenHeightPx));
}

struct WindowSize {
  int width = kScreenWidthPx, height = kScreenHeightPx;
  bool operator==(const WindowSize&) const = default;
};

// The first window, in the window system's units: the largest whole multiple
// of the screen, counted in drawable pixels, whose window together with its
// decorations (`border_*`, in the same units) fits the usable desktop area.
// `pixels_per_unit` is how many drawable pixels one unit holds: 1, or 2 on a
// doubled high-density desktop.
inline WindowSize FirstWindowSize(int usable_width, int usable_height, int border_width,
                                  int border_height, double pixels_per_unit) {
  pixels_per_unit = std::max(pixels_per_unit, 1.0 / 16);
  const int scale =
      WholeScreenScale(static_cast<int>((usable_width - border_width) * pixels_per_unit),
                       static_cast<int>((usable_height - border_height) * pixels_per_unit));
  return {static_cast<int>(std::ceil(kScreenWidthPx * scale / pixels_per_unit)),
          static_cast<int>(std::ceil(kScreenHeightPx * scale / pixels_per_unit))};
}

// The sizes of a window's decorations (title bar, frame), in the window
// system's units.
struct WindowBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const WindowBorders&) const = default;
};

// Where a window of `length` units starts along one side of the usable area
// (from `usable_start`, `usable_length` long) so that, with decorations of
// `border_before` and `border_after` units around it, it is centred; a window
// too large to fit starts at the area's start with its decorations, title bar
// included, inside.
inline int CentredWindowStart(int usable_start, int usable_length, int length, int border_before,
                              int border_after) {
  const int spare = usable_length - length - border_before - border_after;
  return usable_start + std::max(0, spare / 2) + border_before;
}

// The screen's rectangle inside a drawing area.
struct ScreenPlace {
  int x_px = 0, y_px = 0, width_px = kScreenWidthPx, height_px = kScreenHeightPx;
  bool operator==(const ScreenPlace&) const = default;
};

// The largest whole multiple of the screen that fits the area, centred, with
// black bars around it; an area smaller than one screen shrinks it to fit,
// keeping its shape.
inline ScreenPlace FitScreen(int area_width_px, int area_height_px) {
  double scale = std::min(area_width_px / kScreenWidthPx, area_height_px / kScreenHeightPx);
  if (scale < 1) {
    scale = std::min(static_cast<double>(area_width_px) / kScreenWidthPx,
                     static_cast<double>(area_height_px) / kScreenHeightPx);
  }
  ScreenPlace place;
  place.width_px = std::max(1, static_cast<int>(kScreenWidthPx * scale));
  place.height_px = std::max(1, static_cast<int>(kScreenHeightPx * scale));
  place.x_px = (area_width_px - place.width_px) / 2;
  place.y_px = (area_height_px - place.height_px) / 2;
  return place;
}

struct ScreenPixel {
  int x_px, y_px;
  bool operator==(const ScreenPixel&) const = default;
};

// The screen pixel under a point of the drawing area; points on the bars are
// clamped to the nearest edge pixel.
inline ScreenPixel ScreenPixelAt(const ScreenPlace& place, double area_x, double area_y) {
  const int x =
      static_cast<int>(std::floor((area_x - place.x_px) * kScreenWidthPx / place.width_px));
  const int y =
      static_cast<int>(std::floor((area_y - place.y_px) * kScreenHeightPx / place.height_px));
  return {std::clamp(x, 0, kScreenWidthPx - 1), std::clamp(y, 0, kScreenHeightPx - 1)};
}

}  // namespace qm
