// What is wrong with a settings file that is no TOML, in the program's
// words: the parser's account of the fault (toml++'s description and place)
// turned into one that names the key and says what to write instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// Where the parser stopped, on which line and column (from 1), and its own
// description of the fault.
struct SyntaxFault {
  size_t line = 1;
  size_t column = 1;
  std::string_view description;
};

// The fault of `text` in the program's words, without the file and line
// that the caller puts before it: "[drivers.\"Bob Smith\"] is given twice".
std::string SyntaxFaultText(std::string_view text, const SyntaxFault& fault);

}  // namespace qm
