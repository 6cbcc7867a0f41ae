/*
 * Brings text of uncertain encoding to UTF-8. NormaliseName cleans a single name, while RepairUtf8
 * and Utf16LeToUtf8 convert longer text. utf8proc judges what is valid, and what is not is read as
 * Windows-1252: NormaliseName does so for the whole name as soon as one byte fails, RepairUtf8
 * just for the failing bytes.
 */
#include "readers/name_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace qm {
namespace {

// Windows-1252's characters for bytes 0x80-0x9F; 0 where it has none (those
// five bytes keep their Latin-1 meaning, a C1 control).
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t code) {
  std::array<utf8proc_uint8_t, 4> bytes{};
  const utf8proc_ssize_t size =
      utf8proc_encode_char(static_cast<utf8proc_int32_t>(code), bytes.data());
  out.append(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(size));
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

// Every control character as a blank; `text` is valid UTF-8.
std::string BlankControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* data = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  auto left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    utf8proc_int32_t code = 0;
    // utf8proc gives a negative length for an invalid byte, which would move `data` backwards;
    // hence the need for valid text.
    const utf8proc_ssize_t used = utf8proc_iterate(data, left, &code);
    if (IsControl(static_cast<char32_t>(code))) {
      out += ' ';
    } else {
      out.append(reinterpret_cast<const char*>(data), static_cast<size_t>(used));
    }
    data += used;
    left -= used;
  }
  return out;
}

std::string Nfc(const std::string& text) {
  // utf8proc_NFC allocates with malloc, so the result is released with free; when it fails, the
  // text is returned unchanged.
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> normal(
      utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(text.c_str())), &std::free);
  return normal ? std::string(reinterpret_cast<const char*>(normal.get())) : text;
}

// Cuts spaces only. Tabs and line breaks at the ends go too, because BlankControls has made them
// spaces before.
std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Gives the offset of the first byte that is not part of a valid character: 2 for "ab" followed by
// 0xE9.
size_t ValidUtf8Length(std::string_view bytes) {
  const auto* data = reinterpret_cast<const utf8proc_uint8_t*>(bytes.data());
  size_t done = 0;
  while (done < bytes.size()) {
    utf8proc_int32_t code = 0;
    const utf8proc_ssize_t used =
        utf8proc_iterate(data + done, static_cast<utf8proc_ssize_t>(bytes.size() - done), &code);
    if (used <= 0) break;
    done += static_cast<size_t>(used);
  }
  return done;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    // 0x80 becomes U+20AC. Where the table has 0, and outside its range, the byte's own value is
    // the character: 0xE9 is U+00E9.
    const char32_t mapped = value >= 0x80 && value < 0xA0 ? kWindows1252High[value - 0x80] : 0;
    AppendUtf8(out, mapped != 0 ? mapped : value);
  }
  return out;
}

std::string NormaliseName(std::string_view bytes) {
  // Printable ASCII, most names, is its own NFC.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= ' ' && c <= '~'; })) {
    return std::string(TrimBlanks(bytes));
  }
  const std::string text =
      ValidUtf8Length(bytes) == bytes.size() ? std::string(bytes) : Windows1252ToUtf8(bytes);
  // Controls go first: NFC of a string with a NUL would stop at it.
  return std::string(TrimBlanks(Nfc(BlankControls(text))));
}

// Notes where characters grew: for "a", the byte 0x80 and "b" the text has 1 + 3 + 1 bytes and the
// entry is (4, 2), as 0x80 takes 3 bytes instead of 1. The offsets rise, which the binary search
// in JsonDocument::FileOffset needs.
std::string RepairUtf8(std::string_view bytes, std::vector<std::pair<size_t, size_t>>* widened) {
  std::string out;
  out.reserve(bytes.size());
  size_t added = 0;
  while (!bytes.empty()) {
    const size_t valid = ValidUtf8Length(bytes);
    out.append(bytes.substr(0, valid));
    if (valid == bytes.size()) break;
    const std::string character = Windows1252ToUtf8(bytes.substr(valid, 1));
    out += character;
    added += character.size() - 1;
    if (widened != nullptr) widened->emplace_back(out.size(), added);
    bytes.remove_prefix(valid + 1);
  }
  return out;
}

std::string Utf16LeToUtf8(std::string_view bytes) {
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') bytes.remove_prefix(2);
  std::string out;
  out.reserve(bytes.size() / 2);
  const auto unit_at = [&](size_t pos) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[pos]) |
                                 static_cast<unsigned char>(bytes[pos + 1]) << 8);
  };
  // An odd byte at the end is left out.
  for (size_t pos = 0; pos + 1 < bytes.size(); pos += 2) {
    char32_t unit = unit_at(pos);
    if (unit >= 0xD800 && unit < 0xDC00 && pos + 3 < bytes.size()) {
      const char32_t low = unit_at(pos + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // The units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        pos += 2;
        continue;
      }
    }
    // Half a pair has no valid UTF-8 form, so it becomes the replacement character.
    if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
    AppendUtf8(out, unit);
  }
  return out;
}

bool LooksLikeUtf16Le(std::string_view bytes) {
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') return true;
  // Without a mark, an ASCII character followed by a zero byte is taken for UTF-16: { is 7B 00.
  return bytes.size() >= 2 && bytes[0] != '\0' && static_cast<unsigned char>(bytes[0]) < 0x80 &&
         bytes[1] == '\0';
}

}  // namespace qm
