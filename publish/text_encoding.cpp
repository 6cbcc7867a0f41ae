#include "publish/text_encoding.h"

#include "console/code_page.h"

namespace qm {

std::string Utf8FromStandings(std::string_view bytes) {
  return CodePage437ToUtf8(bytes, /*controls_as_replacement=*/true);
}

std::string Utf8FromName(std::string_view bytes) {
  return IsUtf8(bytes) ? std::string(bytes) : Utf8FromStandings(bytes);
}

}  // namespace qm
