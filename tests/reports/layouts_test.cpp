// The heading lines: their lengths and leading blanks place every heading.
#include "reports/layouts.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(LayoutsTest, HeadingLinesHaveTheirLengthsAndLeadingBlanks) {
  struct Case {
    const char* label;
    std::string_view text;
    size_t length, leading_blanks;
  };
  const Case cases[] = {
      {"P1", lines::P1, 68, 41},   {"P2", lines::P2, 69, 3},    {"P3", lines::P3, 69, 3},
      {"R32", lines::R32, 44, 32}, {"R31", lines::R31, 43, 31}, {"L32", lines::L32, 43, 32},
      {"L33", lines::L33, 44, 33}, {"S1", lines::S1, 62, 45},   {"F1", lines::F1, 63, 44},
      {"BAW", lines::BAW, 63, 20}, {"ST", lines::ST, 63, 20},   {"PO", lines::PO, 63, 20},
      {"WI", lines::WI, 63, 20},   {"DN", lines::DN, 63, 20},   {"B1", lines::B1, 62, 51},
      {"B2", lines::B2, 64, 17},   {"LR", lines::LR, 63, 20},   {"LL", lines::LL, 64, 21},
      {"T5", lines::T5, 63, 20},   {"T10", lines::T10, 63, 20}, {"D16", lines::D16, 63, 16},
      {"D17", lines::D17, 64, 17}, {"D13", lines::D13, 64, 13},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text.size(), c.length) << c.label;
    EXPECT_EQ(ScreenColumn(c.text, 0), static_cast<int>(c.leading_blanks) + 1) << c.label;
  }
  EXPECT_EQ(WithoutLeadingBlanks(lines::P3), std::string(66, '-'));
  EXPECT_EQ(WithoutLeadingBlanks(lines::D13), std::string(51, '-'));
  EXPECT_EQ(WithoutLeadingBlanks(lines::D16), std::string(47, '-'));
}

}  // namespace
}  // namespace qm
