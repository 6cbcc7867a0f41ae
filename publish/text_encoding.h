// The season's text is UTF-8; the exports write it without control
// characters, and a name from the disk that is not UTF-8 as code page 437.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// The text as it is, every control character (U+0000-U+001F, U+007F) as
// U+FFFD; text that is not UTF-8 (a file name from the disk) decoded as code
// page 437 first.
std::string Utf8FromStandings(std::string_view text);

// The text as it is when it is valid UTF-8 (a folder name), else decoded as
// standings text.
std::string Utf8FromName(std::string_view bytes);

}  // namespace qm
