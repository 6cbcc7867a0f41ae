// The 8 x 14 console font, turned into a table at build time.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

// Row bitmaps (bit 7 leftmost) of every byte value; bytes outside printable
// ASCII map to a visible placeholder glyph.
const std::array<uint8_t, 14>& Glyph(unsigned char ch);

}  // namespace qm
