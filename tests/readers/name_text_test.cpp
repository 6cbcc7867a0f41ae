/*
 * Checks how driver names are brought to one composed UTF-8 form and how UTF-16LE bytes are
 * recognised and decoded. Input that is not valid UTF-8 is expected to be read as Windows-1252,
 * and control characters become blanks.
 */
#include "readers/name_text.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct NameCase {
  const char* what;
  std::string bytes;
  std::string expected;
};

// Without one form, the same name from two files would compare as different: e followed by a
// combining diaeresis must equal the single letter.
TEST(NormaliseName, MakesTheNameTheSeasonHolds) {
  const NameCase cases[] = {
      {"plain ASCII", "Keaton Kestrelwood", "Keaton Kestrelwood"},
      {"composed stays", "Zo\xC3\xAB", "Zo\xC3\xAB"},
      {"decomposed becomes composed", "Zoe\xCC\x88", "Zo\xC3\xAB"},
      {"Latin-1 in a UTF-8 file", "Jan Dvo\xF8\xE1k", "Jan Dvo\xC3\xB8\xC3\xA1k"},
      {"Windows-1252 high byte", "\x80uro",
       "\xE2\x82\xAC"
       "uro"},
      {"line break inside", "Orrin\nOakhollow", "Orrin Oakhollow"},
      {"C1 control",
       "A\xC2\x85"
       "B",
       "A B"},
      {"blanks around", "  Ann \r\n", "Ann"},
      {"NUL inside", std::string("A\0B", 3), "A B"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(NormaliseName(c.bytes), c.expected) << c.what;
  }
}

TEST(Utf16Le, DecodesWithAndWithoutByteOrderMarkAndPairs) {
  EXPECT_EQ(Utf16LeToUtf8(std::string("\xFF\xFE"
                                      "A\0\xEB\0",
                                      6)),
            "A\xC3\xAB");
  EXPECT_EQ(Utf16LeToUtf8(std::string("{\0", 2)), "{");
  // U+1F600 as a surrogate pair, then an unpaired high surrogate and an odd byte.
  EXPECT_EQ(Utf16LeToUtf8(std::string("\x3D\xD8\x00\xDE\x3D\xD8x", 7)),
            "\xF0\x9F\x98\x80\xEF\xBF\xBD");
  // The length is passed because the text holds NUL bytes, at which a plain literal would end.
  EXPECT_TRUE(LooksLikeUtf16Le(std::string("{\0\"\0", 4)));
  EXPECT_TRUE(LooksLikeUtf16Le("\xFF\xFE"));
  EXPECT_FALSE(LooksLikeUtf16Le("{\"a\":1}"));
}

}  // namespace
}  // namespace qm
