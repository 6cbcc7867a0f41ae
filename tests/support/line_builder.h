// Expected report and screen lines built from column positions.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace qm::testing {

// A piece of text starting at a column (from 1).
struct At {
  int col;
  std::string text;
};
// A piece of text ending at a column, as right-aligned numbers stand.
inline At EndsAt(int col, const std::string& text) {
  return {col - static_cast<int>(text.size()) + 1, text};
}

// A line of blanks with the pieces written over it; it ends with the last
// character of the rightmost piece.
inline std::string Line(std::initializer_list<At> pieces) {
  std::string line;
  for (const At& piece : pieces) {
    const size_t end = piece.col - 1 + piece.text.size();
    if (line.size() < end) line.resize(end, ' ');
    line.replace(piece.col - 1, piece.text.size(), piece.text);
  }
  return line;
}

}  // namespace qm::testing
