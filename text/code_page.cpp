/*
 * Converts text between code page 437 and UTF-8, and normalizes UTF-8 names for comparison. One
 * table, kUpperHalf, serves both directions: indexed by byte to write UTF-8, searched by character
 * to find a byte. The functions that walk UTF-8 do it through DecodeUtf8, which moves the position
 * only on success, so on a bad byte the caller either rejects the text or steps over that byte
 * itself. Pure ASCII is the same in both encodings, and several functions return early on it.
 */
#include "text/code_page.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace qm {

namespace {

// Bytes 128..255 of code page 437.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

// The byte of a character in code page 437; nothing when it has none.
std::optional<char> OwnCodePage437Byte(char32_t character) {
  if (character < 0x80) return static_cast<char>(character);
  // The entries are widened to 32 bits for the comparison, so a character beyond U+FFFF matches
  // none of them.
  const auto* found = std::find(kUpperHalf.begin(), kUpperHalf.end(), character);
  if (found == kUpperHalf.end()) return std::nullopt;
  // The place in the table gives the byte: U+00E9 stands at index 2, so its byte is 0x82.
  return static_cast<char>(0x80 + (found - kUpperHalf.begin()));
}

char CodePage437Byte(char32_t character) { return OwnCodePage437Byte(character).value_or('?'); }

// A character's own byte, else the byte of the first character of its
// canonical decomposition (the base letter of an accented one), else '?'.
char PictureByte(char32_t character) {
  if (const std::optional<char> own = OwnCodePage437Byte(character)) return *own;
  std::array<utf8proc_int32_t, 8> decomposed{};
  int last_boundclass = 0;
  const utf8proc_ssize_t count = utf8proc_decompose_char(
      static_cast<utf8proc_int32_t>(character), decomposed.data(),
      static_cast<utf8proc_ssize_t>(decomposed.size()), UTF8PROC_DECOMPOSE, &last_boundclass);
  // U+0159 decomposes into "r" and a caron, a count of 2, and gives 'r'. A lone U+0308 gives a
  // count of 1 and ends as '?', as does an error, which is negative.
  if (count > 1) return CodePage437Byte(static_cast<char32_t>(decomposed[0]));
  return '?';
}

// Decodes the character that starts at `pos` and moves past it; nothing when
// the bytes there are not UTF-8 (a stray continuation byte, a cut or overlong
// sequence, a surrogate, beyond U+10FFFF).
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos) {
  // The caller must keep `pos` below the size; it is not checked here.
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = 0;
  char32_t character = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3;
    character = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4;
    character = lead & 0x07;
  } else {
    // Continuation bytes cannot lead. 0xC0 and 0xC1 could start only overlong forms of ASCII, and
    // 0xF5 and up lie beyond U+10FFFF.
    return std::nullopt;
  }
  // Must come before the loop, which reads the following bytes unchecked.
  if (text.size() - pos < static_cast<size_t>(length)) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    character = (character << 6) | (next & 0x3F);
  }
  // Indexed by sequence length: the least character that needs that many bytes. E0 80 AF decodes
  // to 0x2F, below 0x800, and is refused as overlong.
  constexpr char32_t kLeastOf[] = {0, 0, 0x80, 0x800, 0x10000};
  if (character < kLeastOf[length] || character > 0x10FFFF ||
      (character >= 0xD800 && character < 0xE000)) {
    return std::nullopt;
  }
  pos += length;
  return character;
}

// Every character of the upper half lies below U+10000, so three bytes at
// the most.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
  } else {
    // U+2554 becomes E2 95 94: the top four bits, then six, then the last six below.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

bool IsAscii(std::string_view text) {
  // Eight bytes at a time: names and lines are mostly ASCII, and this test
  // stands in front of every conversion.
  constexpr uint64_t kHighBits = 0x8080808080808080;
  size_t pos = 0;
  for (; pos + sizeof(uint64_t) <= text.size(); pos += sizeof(uint64_t)) {
    uint64_t word = 0;
    // Copying works at any alignment, and the byte order does not matter because the mask is the
    // same in each byte.
    std::memcpy(&word, text.data() + pos, sizeof word);
    if ((word & kHighBits) != 0) return false;
  }
  for (; pos < text.size(); ++pos) {
    if ((text[pos] & 0x80) != 0) return false;
  }
  return true;
}

std::string_view Utf8Columns(std::string_view line, size_t first, size_t last) {
  size_t column = 1;
  // Stands for "not found": if `first` is never reached, `begin` is not below `pos` and the result
  // is empty.
  size_t begin = line.size();
  size_t pos = 0;
  while (pos < line.size() && column <= last) {
    if (column == first) begin = pos;
    if (!DecodeUtf8(line, pos)) ++pos;  // not reached for valid UTF-8
    ++column;
  }
  if (column == first) begin = pos;
  // For columns 2 to 3 of "éařb", `begin` is 2 and the loop stops at byte 5, which gives the three
  // bytes of "ař".
  return begin >= pos ? std::string_view() : line.substr(begin, pos - begin);
}

// One byte goes out per character, so the size of the result is the number of characters;
// AppendText in text/format.cpp pads its fields by it.
std::string CodePage437Picture(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string picture;
  picture.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const std::optional<char32_t> character = DecodeUtf8(text, pos);
    if (!character) {
      picture += '?';
      // DecodeUtf8 left `pos` in place, so without this step the loop would never end.
      ++pos;
      continue;
    }
    picture += PictureByte(*character);
  }
  return picture;
}

bool FitsCodePage437(std::string_view text) {
  if (IsAscii(text)) return true;
  for (size_t pos = 0; pos < text.size();) {
    const std::optional<char32_t> character = DecodeUtf8(text, pos);
    // No base letter is accepted here: U+0159 does not fit, although CodePage437Picture shows it
    // as "r".
    if (!character || !OwnCodePage437Byte(*character)) return false;
  }
  return true;
}

std::string ComposedText(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  utf8proc_uint8_t* composed = nullptr;
  const utf8proc_ssize_t size =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                   static_cast<utf8proc_ssize_t>(text.size()), &composed,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  // utf8proc allocates the result with malloc, so it is released with free. Taking it over before
  // the size is checked covers both returns.
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(composed, &std::free);
  // A negative size is an error, such as invalid UTF-8; the text then comes back unchanged.
  if (size < 0) return std::string(text);
  return std::string(reinterpret_cast<const char*>(composed), static_cast<size_t>(size));
}

// There is no early return for ASCII, since its capitals and blanks must be dealt with too.
std::u32string LooseCharacters(std::string_view text) {
  utf8proc_uint8_t* folded = nullptr;
  const utf8proc_ssize_t size =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                   static_cast<utf8proc_ssize_t>(text.size()), &folded,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE |
                                                  UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK));
  // `mapped` looks into this buffer, so the owner must outlive the loop below.
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(folded, &std::free);
  const std::string_view mapped =
      size < 0 ? text
               : std::string_view(reinterpret_cast<const char*>(folded), static_cast<size_t>(size));
  std::u32string characters;
  for (size_t pos = 0; pos < mapped.size();) {
    const std::optional<char32_t> character = DecodeUtf8(mapped, pos);
    if (!character) {
      ++pos;  // not reached for valid UTF-8
      continue;
    }
    const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(*character));
    // The category ZS takes in the no-break space as well as the plain one. A tab is a control
    // character, not ZS, and is named separately.
    if (category != UTF8PROC_CATEGORY_ZS && *character != '\t') characters += *character;
  }
  return characters;
}

std::string CodePage437ToUtf8(std::string_view bytes, bool controls_as_replacement) {
  constexpr char32_t kReplacement = 0xFFFD;
  // The control bytes are ASCII themselves, so the shortcut holds only when they stay as they are.
  if (!controls_as_replacement && IsAscii(bytes)) return std::string(bytes);
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 0x80) {
      AppendUtf8(text, kUpperHalf[code - 0x80]);
    } else if (controls_as_replacement && (code < 0x20 || code == 0x7F)) {
      AppendUtf8(text, kReplacement);
    } else {
      text += byte;
    }
  }
  return text;
}

bool IsUtf8(std::string_view text) {
  if (IsAscii(text)) return true;
  for (size_t pos = 0; pos < text.size();) {
    if (!DecodeUtf8(text, pos)) return false;
  }
  return true;
}

std::optional<std::string> Utf8ToCodePage437(std::string_view line) {
  if (IsAscii(line)) return std::nullopt;
  std::string converted;
  converted.reserve(line.size());
  for (size_t pos = 0; pos < line.size();) {
    const std::optional<char32_t> character = DecodeUtf8(line, pos);
    // One bad sequence drops the whole conversion: a line that mixes UTF-8 with code page bytes is
    // not converted in part.
    if (!character) return std::nullopt;
    // Unlike CodePage437Picture, this does not fall back to a base letter: U+0159 becomes '?', not
    // "r".
    converted += CodePage437Byte(*character);
  }
  return converted;
}

}  // namespace qm
