// ASCII letter case, the same under every locale: file names, keys and
// settings keys compare and upper-case a-z only, every other byte as it is.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace qm {

constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

// True when a and b differ at most in the case of ASCII letters.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// True when `text` ends in `end`, the case of ASCII letters aside.
inline bool EndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && EqualsNoCase(text.substr(text.size() - end.size()), end);
}

}  // namespace qm
