/*
 * Checks the strings that numbers, reals and text become, character by character, blanks included.
 * Most cases go through FormatTemplate, which parses the template and fills its fields in one
 * call, so a wrong result may come from either step. The real cases cover both ways of rounding in
 * text/format.cpp: 64-bit arithmetic for the usual values, and the exact decimal expansion from
 * about 2^23 up or beyond nine places.
 */
#include "text/format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run_error.h"
#include "tests/support/error_code.h"

namespace qm {
namespace {

// A number from 0 up has a blank in the sign position, so it is as wide as its negative; the ends
// of the 16-bit range are included.
TEST(NumberText, SignPositionDigitsAndTrailingBlank) {
  const struct {
    int n;
    const char* text;
  } cases[] = {{0, " 0 "}, {10, " 10 "}, {-3, "-3 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.n), c.text) << c.n;
}

TEST(DigitsText, DigitsOnly) {
  EXPECT_EQ(DigitsText(1), "1");
  EXPECT_EQ(DigitsText(500), "500");
}

struct OneValueCase {
  const char* templ;
  FormatValue value;
  const char* expected;
};

TEST(FormatTemplate, NumberFields) {
  const OneValueCase cases[] = {
      // Exact value of the single-precision real, halves away from zero.
      {"###.##", 10.125f, " 10.13"},
      {"##.#", 10.25f, "10.3"},
      {"###.##", 2.675f, "  2.67"},  // stored just below 2.675
      {"###.##", 33.333332f, " 33.33"},
      {"###.##", 0.005f, "  0.00"},  // stored as 0.004999999888
      {"###.##", 0.004f, "  0.00"},
      {"###.##", 0.2f, "  0.20"},
      {"###.##", -0.5f, " -0.50"},
      {"###.##", 87.5f, " 87.50"},
      {"###.##", 66.666664f, " 66.67"},
      {"#.##", -0.5f, "-.50"},  // no room for the "0"
      {"##", 0L, " 0"},
      {"#", 0L, "0"},
      {"#####", -5L, "   -5"},
      {"#####", 32767L, "32767"},
      {"###.", 5L, "  5."},
      {"###.", 2.5f, "  3."},
      {"##.#", 0.05f, " 0.1"},
      {"##.##", 9.995f, " 9.99"},  // stored below the half
      {"##.##", 9.875f, " 9.88"},  // an exact half
      // Too wide for the field: "%" and the whole number, rounded first.
      {"##", 123L, "%123"},
      {"##", -12L, "%-12"},
      {"##.##", 987.654f, "%987.65"},
      {"##.#", 99.96f, "%100.0"},
      {"#", 1.0e10f, "%10000000000"},
      {"#.###", 1.0e-3f, "0.001"},
      // Around 2^23 and 2^24, the largest reals that keep a fraction, and
      // places beyond nine.
      {"#######.#", 8388607.5f, "8388607.5"},
      {"#######.", 8388607.5f, "8388608."},
      {"########.##", 16777215.0f, "16777215.00"},
      {"########.##", 16777216.0f, "16777216.00"},
      {"#.#########", 1.0e-9f, "0.000000001"},
      {"#.##########", 0.1f, "0.1000000015"},
      {"#.##", 1.0e-30f, "0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatTemplate(c.templ, {c.value}), c.expected) << c.templ << " " << c.expected;
  }
}

// The width counts both backslashes and the blanks between them: four blanks make a field of 6,
// two adjacent backslashes one of 2.
TEST(FormatTemplate, TextFieldsCutOrPad) {
  EXPECT_EQ(FormatTemplate("\\    \\", {std::string("ab")}), "ab    ");
  EXPECT_EQ(FormatTemplate("\\    \\", {std::string("abcdefghij")}), "abcdef");
  EXPECT_EQ(FormatTemplate("\\\\", {std::string("xyz")}), "xy");
  const std::string name24 = "ABCDEFGHIJKLMNOPQRSTUVWX";
  EXPECT_EQ(FormatTemplate("\\" + std::string(21, ' ') + "\\", {name24}), name24.substr(0, 23));
}

TEST(FormatTemplate, LiteralsAroundAndBetweenFields) {
  EXPECT_EQ(FormatTemplate("Laps Led = ##### (###.##%)", {12L, 2.4f}),
            "Laps Led =    12 (  2.40%)");
  EXPECT_EQ(FormatTemplate("Top 5's = #### (###.##%)", {3L, 50.0f}), "Top 5's =    3 ( 50.00%)");
  EXPECT_EQ(FormatTemplate("(###.##%)", {1.5f}), "(  1.50%)");
  EXPECT_EQ(FormatTemplate("## \\  \\ ###.", {7L, std::string("AB"), 3L}), " 7 AB     3.");
  // A lone backslash or point is literal.
  EXPECT_EQ(FormatTemplate("a\\b . #", {4L}), "a\\b . 4");
}

// Output stops before the next field that has no value: with three values for two fields, the
// second round writes "x 3 y" and leaves out the closing "!".
TEST(FormatTemplate, MoreValuesThanFieldsRestartTheTemplate) {
  EXPECT_EQ(FormatTemplate("<##>", {1L, 2L, 3L}), "< 1>< 2>< 3>");
  EXPECT_EQ(FormatTemplate("x## y##!", {1L, 2L, 3L}), "x 1 y 2!x 3 y");
}

TEST(FormatTemplate, MisuseIsAnError) {
  EXPECT_THROW(FormatTemplate("no fields", {1L}), RunError);
  EXPECT_THROW(FormatTemplate("##", {std::string("text")}), RunError);
  // Without values not even the literal text is written.
  EXPECT_EQ(FormatTemplate("##", {}), "");
}

// The quotient is computed in double and narrowed at the end. Narrowed before the multiplication,
// 2/3 would be 0.6666667 and the percentage 66.66667 instead of 66.666664.
TEST(Reals, QuotientRoundedOnceToSinglePrecision) {
  EXPECT_EQ(Average(7, 8), 0.875f);
  EXPECT_EQ(Percentage(7, 8), 87.5f);
  EXPECT_EQ(Percentage(2, 3), 66.666664f);
  EXPECT_EQ(FormatTemplate("###.##", {Percentage(2, 3)}), " 66.67");
  EXPECT_EQ(FormatTemplate("###.##", {Average(1, 3)}), "  0.33");
  // A divisor that is a product of two counts is not cut to 16 bits.
  EXPECT_EQ(Percentage(40000, 400 * 200), 50.0f);
}

TEST(Reals, DivisorZeroIsDivisionByZero) {
  for (auto divide : {&Average, &Percentage}) {
    EXPECT_EQ(testing::ErrorCodeOf([&] { divide(5, 0); }), kDivisionByZero);
  }
}

}  // namespace
}  // namespace qm
