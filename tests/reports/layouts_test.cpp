// The heading lines: their lengths and leading blanks place every heading.
#include "reports/layouts.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// A heading that gains or loses a blank shifts against the figures printed under it, so both
// measures are needed: the leading blanks fix where the text begins, the length where it ends.
// kPointsRule, with length 69 and 3 blanks, thus covers columns 4 to 69.
TEST(LayoutsTest, HeadingLinesHaveTheirLengthsAndLeadingBlanks) {
  struct Case {
    const char* label;
    std::string_view text;
    size_t length, leading_blanks;
  };
  const Case cases[] = {
      {"kPointsHeadingTop", lines::kPointsHeadingTop, 68, 41},
      {"kPointsHeadingColumns", lines::kPointsHeadingColumns, 69, 3},
      {"kPointsRule", lines::kPointsRule, 69, 3},
      {"kTotalRacesLine", lines::kTotalRacesLine, 44, 32},
      {"kBonusTotalRacesLine", lines::kBonusTotalRacesLine, 43, 31},
      {"kLapsRunTotalLine", lines::kLapsRunTotalLine, 43, 32},
      {"kLapsLedTotalLine", lines::kLapsLedTotalLine, 44, 33},
      {"kStartPositionTitle", lines::kStartPositionTitle, 62, 45},
      {"kFinishPositionTitle", lines::kFinishPositionTitle, 63, 44},
      {"kBestAvgWorstHeading", lines::kBestAvgWorstHeading, 63, 20},
      {"kStartsHeading", lines::kStartsHeading, 63, 20},
      {"kPolesHeading", lines::kPolesHeading, 63, 20},
      {"kWinsHeading", lines::kWinsHeading, 63, 20},
      {"kDnfsHeading", lines::kDnfsHeading, 63, 20},
      {"kBonusHeadingTop", lines::kBonusHeadingTop, 62, 51},
      {"kBonusHeadingColumns", lines::kBonusHeadingColumns, 64, 17},
      {"kLapsRunHeading", lines::kLapsRunHeading, 63, 20},
      {"kLapsLedHeading", lines::kLapsLedHeading, 64, 21},
      {"kTop5sHeading", lines::kTop5sHeading, 63, 20},
      {"kTop10sHeading", lines::kTop10sHeading, 63, 20},
      {"kCategoryRule", lines::kCategoryRule, 63, 16},
      {"kLapsLedRule", lines::kLapsLedRule, 64, 17},
      {"kBonusRule", lines::kBonusRule, 64, 13},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text.size(), c.length) << c.label;
    // Columns count from 1, so the 41 leading blanks of kPointsHeadingTop put its first character
    // in column 42.
    EXPECT_EQ(ScreenColumn(c.text, 0), static_cast<int>(c.leading_blanks) + 1) << c.label;
  }
  // Length and blanks alone would not notice a wrong character inside a rule, so the dashes
  // themselves are compared. Each count is the length less the blanks in the table above: 69 - 3 =
  // 66, 64 - 13 = 51, 63 - 16 = 47.
  EXPECT_EQ(WithoutLeadingBlanks(lines::kPointsRule), std::string(66, '-'));
  EXPECT_EQ(WithoutLeadingBlanks(lines::kBonusRule), std::string(51, '-'));
  EXPECT_EQ(WithoutLeadingBlanks(lines::kCategoryRule), std::string(47, '-'));
}

}  // namespace
}  // namespace qm
