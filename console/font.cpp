#include "console/font.h"

namespace qm {

// Generated at build time from the console font (see console/fontgen).
extern const std::array<std::array<uint8_t, 14>, 256> kConsoleFont;

const std::array<uint8_t, 14>& Glyph(unsigned char ch) { return kConsoleFont[ch]; }

}  // namespace qm
