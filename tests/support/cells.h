// What the text cells of the display show: a row of characters, and a
// cell read from its pixels.
#pragma once

#include <set>
#include <string>

#include "console/font.h"
#include "host/host.h"

namespace qm::testing {

// The 80 characters of text row `row` (from 1).
inline std::string GridRow(const Display& display, int row) {
  return std::string(&display.grid[(row - 1) * kTextCols], kTextCols);
}

// The colours of the pixels of text cell (row, col), both from 1; only its
// top `pixel_rows` pixel rows.
inline std::set<int> CellColors(const Display& display, int row, int col,
                                int pixel_rows = kCellHeightPx) {
  std::set<int> colors;
  for (int dy = 0; dy < pixel_rows; ++dy) {
    for (int dx = 0; dx < kCellWidthPx; ++dx) {
      colors.insert(display.Pixel((col - 1) * kCellWidthPx + dx, (row - 1) * kCellHeightPx + dy));
    }
  }
  return colors;
}

// True when the cell shows `ch` in `ink` on `paper`, pixel for pixel.
inline bool CellShows(const Display& display, int row, int col, unsigned char ch, int ink,
                      int paper) {
  const auto& rows = Glyph(ch);
  for (int dy = 0; dy < kCellHeightPx; ++dy) {
    for (int dx = 0; dx < kCellWidthPx; ++dx) {
      const int expected = (rows[dy] >> (7 - dx)) & 1 ? ink : paper;
      if (display.Pixel((col - 1) * kCellWidthPx + dx, (row - 1) * kCellHeightPx + dy) !=
          expected) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace qm::testing
