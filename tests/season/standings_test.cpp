// Reading standings lines: numeric fields, the driver-line test, the columns,
// whole files, and the lap-leading bonus.
#include "season/standings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/gcc12_restrict.h"
#include "season/season_file.h"
#include "tests/season/season_fixture.h"

namespace qm {
namespace {

using testing::ErrorCodeOf;
using testing::kSeasonData;

constexpr int kOverflowed = -99999;  // the field raises error 6

int StoredValue(const std::string& field) {
  int value = 0;
  const int code = ErrorCodeOf([&] { value = FieldValue(field); });
  if (code == kOverflow) return kOverflowed;
  EXPECT_EQ(code, 0) << "field \"" << field << "\"";
  return value;
}

TEST(FieldValueTest, ReadsFieldsByTheRules) {
  const struct {
    std::string field;
    int expected;
  } cases[] = {
      // Blanks, tabs, CR and LF are skipped anywhere.
      {" 7", 7},
      {"7 ", 7},
      {"07", 7},
      {"1 2", 12},
      {"\t1\r\n2", 12},
      {" - 3", -3},
      // Reading stops at the first byte that cannot continue the number.
      {"7.", 7},
      {"1E", 1},
      {"1E+", 1},
      {"12abc", 12},
      {"1.2.3", 1},
      {"3-4", 3},
      {std::string("1\0"
                   "2",
                   3),
       1},
      // No digits: 0.
      {"", 0},
      {"   ", 0},
      {"ab", 0},
      {"--", 0},
      {"+-1", 0},
      {".", 0},
      {"E5", 0},
      {"-", 0},
      // Signs.
      {"-3", -3},
      {"+4", 4},
      {"-0", 0},
      // Exponents with E or D in either case, blanks allowed inside.
      {"1E3", 1000},
      {"1.5e2", 150},
      {"25D-1", 2},
      {"35d-1", 4},
      {"1 E + 2", 100},
      {"0.00000000000000000000000000035E27", 0},
      {"1E-400", 0},
      {"9999999999E-6", 10000},
      // Halves go to the even neighbour; anything above a half goes up.
      {"2.5", 2},
      {"3.5", 4},
      {"0.5", 0},
      {"1.5", 2},
      {"-2.5", -2},
      {"-3.5", -4},
      {".4", 0},
      {"2.5000001", 3},
      {"2.4999999", 2},
      {"2.50000000000000000000000001", 3},
      {"0.51", 1},
      // Hexadecimal and octal; nothing is skipped after the ampersand.
      {"&H1F", 31},
      {"&h7fff", 32767},
      {" &HfF", 255},
      {"&O17", 15},
      {"&o17", 15},
      {"&17", 15},
      {"&8", 0},
      {"& H1", 0},
      {"&H 1", 0},
      {"&HG", 0},
      {"&", 0},
      {"&H12 3", 18},
      // The 16-bit range applies to the rounded value.
      {"32767", 32767},
      {"32767.4", 32767},
      {"32767.5", kOverflowed},
      {"-32768", -32768},
      {"-32768.5", -32768},
      {"-32768.6", kOverflowed},
      {"-32769", kOverflowed},
      {" 40000", kOverflowed},
      {"1E5", kOverflowed},
      {"1E400", kOverflowed},
      {"1E999999999999999999999", kOverflowed},
      {"&H8000", kOverflowed},
      {"&HFFFFFFFFFFFFFFFFFFFFFFFF", kOverflowed},
      {"&O77777777777777777777777", kOverflowed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoredValue(c.field), c.expected) << "field \"" << c.field << "\"";
  }
}

QM_FALSE_RESTRICT_BEGIN  // "literal" + std::string at -O3
TEST(FieldValueTest, LongDigitRunsAndHugeExponentsStayExact) {
  EXPECT_EQ(StoredValue("1" + std::string(100000, '0')), kOverflowed);
  EXPECT_EQ(StoredValue(std::string(100000, '0') + "12"), 12);
  EXPECT_EQ(StoredValue("0." + std::string(100000, '0') + "1"), 0);
  EXPECT_EQ(StoredValue("1" + std::string(100000, '0') + "E-100000"), 1);
  EXPECT_EQ(StoredValue("2.5" + std::string(100000, '0')), 2);
  EXPECT_EQ(StoredValue("2.5" + std::string(100000, '0') + "1"), 3);
  EXPECT_EQ(StoredValue("1E" + std::string(100000, '9')), kOverflowed);
  EXPECT_EQ(StoredValue("1E-" + std::string(100000, '9')), 0);
  EXPECT_EQ(StoredValue(std::string(100000, ' ') + "5"), 5);
}
QM_FALSE_RESTRICT_END

TEST(FieldValueTest, SignTestSeesTheUnroundedValue) {
  const struct {
    std::string field;
    bool positive;
  } cases[] = {
      {".4", true},  {" 1", true},     {"1E-400", true}, {"&H1", true},  {"0.0", false},
      {"0", false},  {"-.4", false},   {"", false},      {"&H0", false}, {"ab", false},
      {"-3", false}, {"+.0001", true}, {"0E9", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FieldNumber::Read(c.field).Positive(), c.positive) << "field \"" << c.field << "\"";
  }
}

// A driver line with the given finish columns (1-2) and name columns (14-37).
std::string LineWith(const std::string& finish, const std::string& name,
                     const std::string& rest = "   200   10") {
  std::string line = finish + "   3       " + name;
  line.resize(37, ' ');
  return line + rest;
}

TEST(IsDriverLineTest, NeedsAPositiveFinishAndAName) {
  const struct {
    std::string line;
    bool driver;
  } cases[] = {
      {LineWith("10", "Al Pine"), true},
      {LineWith(" 1", "           Al Pine"), true},
      {LineWith(".4", "Al Pine"), true},  // 0.4 before rounding
      {LineWith("ab", "Al Pine"), false},
      {LineWith("--", "Al Pine"), false},
      {LineWith(" 0", "Al Pine"), false},
      {LineWith("-3", "Al Pine"), false},
      {LineWith(" 1", "", "Al Pine  200  10"), false},  // names outside 14-37 do not count
      {LineWith(" 1", std::string(23, ' ') + "X"), true},
      {std::string(" 1   3"), false},          // ends before the name
      {std::string(" 1   3       A"), true},   // name of one column
      {std::string(" 1   3       \t"), true},  // a tab is not a blank
      {std::string(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDriverLine(c.line), c.driver) << "line \"" << c.line << "\"";
  }
}

TEST(DriverLineTest, ReadsTheColumns) {
  const std::string line = std::string(" 7  12 #44   ") + "  Bo Dart               " + " " +
                           "  1234" + "   56" + "  $10000       " + "  Running  ";
  ASSERT_EQ(line.find("1234"), 40u);  // columns 41-44
  const RaceRow row = ReadDriverLine(line);
  EXPECT_EQ(row.finish_pos, 7);
  EXPECT_EQ(row.start_pos, 12);
  EXPECT_EQ(row.race_points, 146);
  EXPECT_EQ(row.driver_name, "  Bo Dart");  // leading blanks kept
  EXPECT_EQ(row.laps_run, 1234);
  EXPECT_EQ(row.laps_led, 56);
  EXPECT_EQ(row.status, "Running  ");  // trailing blanks kept
  EXPECT_EQ(row.race_bonus, 0);
}

TEST(DriverLineTest, ShortLinesGiveShortOrEmptyFields) {
  // 40 columns: laps run holds "  12", laps led and status are empty.
  std::string line = " 2   5       Cy Rowe";
  line.resize(38, ' ');
  line += "12";
  const RaceRow row = ReadDriverLine(line);
  EXPECT_EQ(row.laps_run, 12);
  EXPECT_EQ(row.laps_led, 0);
  EXPECT_EQ(row.status, "");
  EXPECT_EQ(row.driver_name, "Cy Rowe");

  const RaceRow name_only = ReadDriverLine(" 3   1       Di");
  EXPECT_EQ(name_only.driver_name, "Di");
  EXPECT_EQ(name_only.laps_run, 0);
}

TEST(DriverLineTest, FieldOutOfRangeIsOverflow) {
  std::string line = " 2   5       Cy Rowe";
  line.resize(38, ' ');
  line += " 40000    3";
  EXPECT_EQ(ErrorCodeOf([&] { ReadDriverLine(line); }), kOverflow);
}

TEST(PointsTableTest, FallsByFiveFourThree) {
  const struct {
    int pos, points;
  } cases[] = {{1, 175},  {5, 155}, {6, 150}, {10, 134}, {11, 130}, {12, 127},
               {20, 103}, {40, 43}, {41, 0},  {0, 0},    {-1, 0},   {99, 0}};
  for (const auto& c : cases) EXPECT_EQ(RacePointsFor(c.pos), c.points) << c.pos;
  // Every place of 1..40 by the rule.
  for (int pos = 2; pos <= 40; ++pos) {
    const int step = pos <= 6 ? 5 : pos <= 11 ? 4 : 3;
    EXPECT_EQ(RacePointsFor(pos), RacePointsFor(pos - 1) - step) << pos;
  }
}

TEST(ReadRaceRowsTest, EveryLineIsTestedHeadingsIncluded) {
  std::string bytes = testing::CrLfLines({
      "Title",
      " 9 heading   Looks Like A Driver",  // becomes a race row
      "",
      "Fin Str      Driver",
      " 1   1       Al Pine                    200  200",
      " 1   2       Al Pine                    199",  // same position, same points
      "42   3       Bo Dart",
  });
  bytes += " 2   4       No Line End";
  const std::vector<RaceRow> rows = ReadRaceRows(bytes);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].driver_name, "Looks Like A Driver");
  EXPECT_EQ(rows[1].race_points, 175);
  EXPECT_EQ(rows[2].race_points, 175);
  EXPECT_EQ(rows[3].race_points, 0);
  EXPECT_EQ(rows[4].driver_name, "No Line End");
}

TEST(ReadRaceRowsTest, AtMost500DriverLines) {
  std::string bytes;
  for (int i = 0; i < kMaxRows; ++i) bytes += " 1   1       Driver\r\n";
  EXPECT_EQ(ReadRaceRows(bytes).size(), static_cast<size_t>(kMaxRows));
  bytes += " 1   1       One Too Many\r\n";
  EXPECT_EQ(ErrorCodeOf([&] { ReadRaceRows(bytes); }), kOverflow);
}

TEST(ReadRaceRowsTest, ALineSavedInUtf8IsReadByCharacters) {
  // The same driver line, lined up by characters, in both encodings; the
  // season holds the name in UTF-8 either way.
  const std::string cp437 =
      " 1   1 #7    Jos\x82 P\x82rez                  200   10   $1000       Running";
  const std::string utf8 =
      " 1   1 #7    Jos\xc3\xa9 P\xc3\xa9rez                  200   10   $1000       Running";
  for (const std::string& line : {cp437, utf8}) {
    const std::vector<RaceRow> rows = ReadRaceRows(line + "\r\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].driver_name, "Jos\xc3\xa9 P\xc3\xa9rez");
    EXPECT_EQ(rows[0].laps_run, 200);
    EXPECT_EQ(rows[0].laps_led, 10);
    EXPECT_EQ(rows[0].status, "Running");
  }
}

TEST(ReadRaceRowsTest, EmptyInputHasNoRows) { EXPECT_TRUE(ReadRaceRows("").empty()); }

TEST(BonusTest, LeadersGetFiveAndTheFirstMostLapsLedTenMore) {
  const struct {
    std::vector<int> laps_led;
    std::vector<int> bonus;
    int awarded;
  } cases[] = {
      {{10, 50, 50, 0}, {5, 10, 5, 0}, 20},
      {{0, 0, 0}, {5, 0, 0}, 5},
      {{0, 0, 7}, {0, 0, 10}, 10},
      {{-5, 0}, {0, 5}, 5},  // a strictly greater count wins, led or not
      {{}, {}, 5},           // no rows: the second step still counts
  };
  for (const auto& c : cases) {
    std::vector<RaceRow> rows(c.laps_led.size());
    for (size_t i = 0; i < rows.size(); ++i) rows[i].laps_led = static_cast<int16_t>(c.laps_led[i]);
    EXPECT_EQ(ApplyBonus(rows), c.awarded);
    std::vector<int> bonus;
    for (const RaceRow& row : rows) bonus.push_back(row.race_bonus);
    EXPECT_EQ(bonus, c.bonus);
  }
}

}  // namespace
}  // namespace qm
