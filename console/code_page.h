// Code page 437, the character set of the standings files and of the screen,
// and the reading of lines that an editor saved in UTF-8 instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// When `line` is valid UTF-8 and holds at least one multi-byte character: the
// line in code page 437, one byte per character, a character that code page
// 437 lacks as '?'. Otherwise nothing: the line is read as it stands.
std::optional<std::string> Utf8ToCodePage437(std::string_view line);

}  // namespace qm
