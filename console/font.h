// The 8 x 14 console font, turned into a table at build time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

// Row bitmaps (bit 7 leftmost) of every byte value: printable ASCII, and
// bytes 128..255 as their code page 437 characters; control bytes (0..31, 127)
// map to a visible placeholder glyph.
const std::array<uint8_t, 14>& Glyph(unsigned char ch);

// The bytes as the screen shows them, in UTF-8: ASCII as it is, bytes
// 128..255 as their code page 437 characters.
std::string CodePage437ToUtf8(std::string_view bytes);

}  // namespace qm
