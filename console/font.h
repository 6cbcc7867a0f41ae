// The 8 x 14 console font, turned into a table at build time.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

// Row bitmaps (bit 7 leftmost) of every byte value: printable ASCII, and
// bytes 128..255 as their code page 437 characters; control bytes (0..31, 127)
// map to a visible placeholder glyph.
const std::array<uint8_t, 14>& Glyph(unsigned char ch);

}  // namespace qm
