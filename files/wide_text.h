// Windows speaks UTF-16; the program keeps every text as UTF-8. These convert
// at the edge, wherever a path, a name or an argument crosses to the system.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// UTF-8 as UTF-16. Bytes that are no UTF-8 become U+FFFD, as the system's
// own conversion makes them.
std::wstring WideFromUtf8(std::string_view utf8);
// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace qm
