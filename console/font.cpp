#include "console/font.h"

namespace qm {

// Generated at build time from the console font (see console/fontgen).
extern const std::array<std::array<uint8_t, 14>, 256> kConsoleFont;
extern const std::array<char32_t, 128> kCodePage437Upper;

const std::array<uint8_t, 14>& Glyph(unsigned char ch) { return kConsoleFont[ch]; }

std::string CodePage437ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x80) {
      text += byte;
      continue;
    }
    // Every character of the upper half lies below U+10000.
    const char32_t c = kCodePage437Upper[code - 0x80];
    if (c < 0x800) {
      text += static_cast<char>(0xC0 | (c >> 6));
    } else {
      text += static_cast<char>(0xE0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

}  // namespace qm
