/*
 * Valid UTF-8 is kept; one invalid byte sends the whole text through the code page 437 decoder
 * instead.
 */
#include "publish/text_encoding.h"

#include "text/code_page.h"

namespace qm {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string Utf8FromStandings(std::string_view text) {
  if (!IsUtf8(text)) return CodePage437ToUtf8(text, /*controls_as_replacement=*/true);
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative; without c >= 0 each would
    // become U+FFFD.
    if ((c >= 0 && c < 0x20) || c == 0x7F) {
      out += kReplacement;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Utf8FromName(std::string_view bytes) {
  return IsUtf8(bytes) ? std::string(bytes) : CodePage437ToUtf8(bytes, true);
}

}  // namespace qm
