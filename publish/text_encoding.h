// Text from standings files is bytes of the DOS character set; the exports
// write it as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// Printable ASCII as it is, bytes 0x80-0xFF decoded as code page 437, every
// other control byte as U+FFFD.
std::string Utf8FromStandings(std::string_view bytes);

// The text as it is when it is valid UTF-8 (a folder name), else decoded as
// standings text.
std::string Utf8FromName(std::string_view bytes);

}  // namespace qm
