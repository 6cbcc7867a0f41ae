// The text of names and other strings that the sims' files hold, made into
// the UTF-8 the season keeps.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// A name as the season holds it: valid UTF-8 in NFC. Bytes that are not
// valid UTF-8 are read as Windows-1252 (real files that say UTF-8 carry
// Latin-1 names); every control character (U+0000-U+001F, U+007F-U+009F)
// becomes a blank, so a line break inside a name cannot split it; leading and
// trailing blanks are removed.
std::string NormaliseName(std::string_view bytes);

// The bytes as valid UTF-8: every byte that does not begin a valid UTF-8
// sequence is read as Windows-1252, the rest is kept, so a parser that
// insists on UTF-8 can read a file that mixes both. `widened`, when given,
// receives for each such byte the offset in the result after its character
// and how many bytes longer than `bytes` the result has grown by then, so
// that an offset in the result can be traced back to the file.
std::string RepairUtf8(std::string_view bytes,
                       std::vector<std::pair<size_t, size_t>>* widened = nullptr);

// The length of the longest start of `bytes` that is valid UTF-8.
size_t ValidUtf8Length(std::string_view bytes);

// Bytes read as Windows-1252 (the five bytes it leaves undefined as their
// Latin-1 C1 controls), as UTF-8.
std::string Windows1252ToUtf8(std::string_view bytes);

// Text stored as UTF-16 little-endian, with or without a byte-order mark, as
// UTF-8. An unpaired surrogate becomes U+FFFD; an odd last byte is dropped.
std::string Utf16LeToUtf8(std::string_view bytes);

// True when the bytes begin as UTF-16 little-endian text does: a byte-order
// mark FF FE, or an ASCII character followed by a zero byte.
bool LooksLikeUtf16Le(std::string_view bytes);

}  // namespace qm
