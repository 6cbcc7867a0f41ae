// Lines joined with CR LF after each, as the program's text files hold them,
// and split again.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qm::testing {

inline std::string CrLfLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}
inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The lines of `text`, each ended by CR LF; bytes after the last CR LF are
// not a line.
inline std::vector<std::string> SplitCrLfLines(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string_view::npos; at = end + 2) {
    lines.emplace_back(text.substr(at, end - at));
  }
  return lines;
}

}  // namespace qm::testing
