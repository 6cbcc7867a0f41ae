/*
 * Gives the RGB colour of a display's colour index from a fixed table, except index 0 outside text
 * mode, which is computed from the display's own value.
 */
#include <array>

#include "host/host.h"

namespace qm {

namespace {

constexpr std::array<Rgb, 16> kStandardColors = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

}  // namespace

Rgb PaletteValueRgb(uint8_t value) {
  // Bit n adds 170 and bit n + 3 adds 85: value 20 (bits 4 and 2) gives 170, 85, 0.
  auto channel = [value](int bit) {
    return static_cast<uint8_t>(((value >> bit) & 1) * 170 + ((value >> (bit + 3)) & 1) * 85);
  };
  return Rgb{channel(2), channel(1), channel(0)};
}

Rgb ShownColor(const Display& display, uint8_t index) {
  // Keeps the table lookup in range; 16 counts as 0.
  index &= 15;
  if (index == 0 && !display.text_mode) return PaletteValueRgb(display.color0_value);
  return kStandardColors[index];
}

}  // namespace qm
