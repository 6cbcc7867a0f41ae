// Code page 437, the character set of the standings files and of the screen:
// its text written out as UTF-8, and the reading of lines that an editor
// saved in UTF-8 instead.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// When `line` is valid UTF-8 and holds at least one multi-byte character: the
// line in code page 437, one byte per character, a character that code page
// 437 lacks as '?'. Otherwise nothing: the line is read as it stands.
std::optional<std::string> Utf8ToCodePage437(std::string_view line);

// The bytes as the screen shows them, in UTF-8: ASCII as it is, bytes
// 128..255 as their code page 437 characters. With `controls_as_replacement`
// the control bytes (0..31, 127) become U+FFFD, else they stay as they are.
std::string CodePage437ToUtf8(std::string_view bytes, bool controls_as_replacement = false);

// The text's characters from column `first` to column `last` (counted from 1,
// one column a character) of a valid UTF-8 line; empty when the line ends
// before `first`.
std::string_view Utf8Columns(std::string_view line, size_t first,
                             size_t last = std::string_view::npos);

// How a valid UTF-8 text looks in code page 437, one byte a character: a
// character that code page 437 lacks as its base letter where it has one
// (r with caron as r), else as '?'. ASCII, control characters included, and
// every character of code page 437 keep their own byte, so the picture of a
// standings file's text is its bytes again.
std::string CodePage437Picture(std::string_view text);

// True when every character of the valid UTF-8 `text` has a byte of its own
// in code page 437.
bool FitsCodePage437(std::string_view text);

// The valid UTF-8 `text` in Unicode's composed normal form (NFC), so that a
// name typed with combining accents is the same name as one typed composed.
std::string ComposedText(std::string_view text);

// The characters of the valid UTF-8 `text` with case, accents and blanks
// left out ("Zoë  Tanaka" and "zoe tanaka" both "zoetanaka"), for telling
// names apart loosely.
std::u32string LooseCharacters(std::string_view text);

// True when every byte of `text` is below 128: the text reads the same in
// code page 437 and in UTF-8, and every conversion here leaves it as it is.
bool IsAscii(std::string_view text);

// True when `text` is valid UTF-8 (no stray continuation byte, cut or overlong
// sequence, surrogate, or character beyond U+10FFFF).
bool IsUtf8(std::string_view text);

}  // namespace qm
