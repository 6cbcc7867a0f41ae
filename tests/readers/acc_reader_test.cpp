/*
 * Feeds ACC result files to the reader and compares the sessions that come back. One race fixture
 * is stored as UTF-8, and Utf16Le turns it into both UTF-16 forms, so a single table of expected
 * rows has to hold for three encodings. The refusal test damages copies of the same race one way
 * at a time. Its messages carry byte offsets into the input as the reader receives it, so for
 * UTF-16 input they are measured on the converted text.
 */
#include <gtest/gtest.h>

#include "readers/server_readers.h"
#include "tests/readers/reader_fixtures.h"

namespace qm::testing {
namespace {

constexpr std::string_view kFormat = "ACC";
const std::string kRace = "acc/240504_201500_R1.json";

// The text as ACC's server writes it: UTF-16LE. Valid UTF-8 sequences of up
// to three bytes are decoded; any other byte is read as Latin-1.
std::string Utf16Le(std::string_view text, bool byte_order_mark) {
  std::string out = byte_order_mark ? "\xFF\xFE" : "";
  for (size_t pos = 0; pos < text.size(); ++pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    // True when the byte n places on exists and is a continuation byte; a sequence cut off by the
    // end of the text thus falls back to Latin-1.
    const auto follows = [&](size_t n) {
      return pos + n < text.size() && (static_cast<unsigned char>(text[pos + n]) & 0xC0) == 0x80;
    };
    unsigned code = byte;
    if (byte >= 0xE0 && byte < 0xF0 && follows(1) && follows(2)) {
      code = (byte & 0x0Fu) << 12 | (text[pos + 1] & 0x3Fu) << 6 | (text[pos + 2] & 0x3Fu);
      pos += 2;
    } else if (byte >= 0xC2 && byte < 0xE0 && follows(1)) {
      // For C3 AB this gives 3 << 6 | 0x2B = 0xEB, written as EB 00. A lone F6 matches neither
      // branch and becomes F6 00, so both spellings of a letter end up alike.
      code = (byte & 0x1Fu) << 6 | (text[pos + 1] & 0x3Fu);
      pos += 1;
    }
    // Low byte first. Three-byte sequences reach at most 0xFFFF, so one 16-bit unit holds any
    // code.
    out += static_cast<char>(code & 0xFF);
    out += static_cast<char>(code >> 8);
  }
  return out;
}

// The fixture's race: Keaton reconnected in a second car (listed again,
// worse placed), an empty slot and a driver with no lap and no time are not
// cars; Zoe has no player id and a line break in her name; Bjorn's name is
// Latin-1 in the UTF-8 file; Orrin took part but completed no lap.
TEST(AccReader, ReadsEveryColumnOfARaceInEachEncoding) {
  const std::string utf8 = ReaderFixture(kRace);
  const struct {
    const char* what;
    std::string bytes;
  } encodings[] = {
      {"UTF-8", utf8},
      {"UTF-16LE with byte-order mark", Utf16Le(utf8, true)},
      {"UTF-16LE without byte-order mark", Utf16Le(utf8, false)},
  };
  const std::vector<Row> expected = {
      {1, 0, "Keaton Kestrelwood", "S76561198000000001", 3, 2, "Running"},
      {2, 0, "Zo\xC3\xAB Ashgrove", "", 3, 1, "Running"},
      {3, 0, "Bj\xC3\xB6rn Falk", "S76561198000000003", 1, 0, "Running"},
      {4, 0, "Orrin Oakhollow", "S76561198000000004", 0, 0, "DNF"},
  };
  // The expected start agrees with the name passed to ReadAs: 240504_201500 stands for
  // 2024-05-04T20:15:00, and R1 is the session's name.
  for (const auto& encoding : encodings) {
    SCOPED_TRACE(encoding.what);
    const ResultFile file = ReadAs(kFormat, encoding.bytes, "240504_201500_R1.json");
    EXPECT_EQ(file.id_scope, "acc");
    ASSERT_EQ(file.sessions.size(), 1u);
    const ResultSession& race = file.sessions[0];
    EXPECT_EQ(race.kind, SessionKind::kRace);
    EXPECT_EQ(race.name, "R1");
    EXPECT_EQ(race.track, "brands_hatch");
    EXPECT_EQ(race.started, "2024-05-04T20:15:00");
    EXPECT_FALSE(race.has_grid);
    EXPECT_TRUE(race.laps_led_known);
    EXPECT_EQ(Rows(race), expected);
    ExpectLapsLedAddUp(race);
    EXPECT_EQ(race.rows[0].team, "Red Kite Racing");
    EXPECT_EQ(race.rows[2].car_class, "GT4");
    EXPECT_EQ(race.rows[0].best_lap_ms, 90000);
    EXPECT_EQ(race.rows[0].total_time_ms, 280000);
    // Orrin completed no lap, and -1 marks a best lap that does not exist.
    EXPECT_EQ(race.rows[3].best_lap_ms, -1);
  }
}

TEST(AccReader, QualifyingGivesTheCarsWithATimeInOrder) {
  const ResultFile file = ReadFixture(kFormat, "acc/240504_195012_Q.json");
  ASSERT_EQ(file.sessions.size(), 1u);
  EXPECT_EQ(file.sessions[0].kind, SessionKind::kQualifying);
  EXPECT_EQ(file.sessions[0].started, "2024-05-04T19:50:12");
  std::vector<std::string> order;
  for (const RaceRow& row : file.sessions[0].rows) order.push_back(row.driver_name);
  EXPECT_EQ(order, (std::vector<std::string>{"Zo\xC3\xAB Ashgrove", "Keaton Kestrelwood"}));
}

TEST(AccReader, ReadsARealUtf16ServerFile) {
  const ResultFile file = ReadFixture(kFormat, "acc/real/191003_235558_R.json");
  ASSERT_EQ(file.sessions.size(), 1u);
  const ResultSession& race = file.sessions[0];
  EXPECT_EQ(race.started, "2019-10-03T23:55:58");
  const std::vector<Row> expected = {
      {1, 0, "Andrea Mel", "123", 23, 23, "Running"},
      {2, 0, "Alberto For", "456", 21, 0, "Running"},
      {3, 0, "Federico Siv TEAMname", "789", 21, 0, "Running"},
  };
  EXPECT_EQ(Rows(race), expected);
}

TEST(AccReader, AFileWithoutLapsLeavesLapsLedUnknown) {
  const ResultFile file = ReadFixture(kFormat, "acc/real/no.laps.json");
  ASSERT_EQ(file.sessions.size(), 1u);
  EXPECT_FALSE(file.sessions[0].laps_led_known);
  // Without this the loop below would pass on an empty list. A laps_led of 0 here means unknown,
  // which laps_led_known alone tells apart from a car that never led.
  ASSERT_FALSE(file.sessions[0].rows.empty());
  for (const RaceRow& row : file.sessions[0].rows) EXPECT_EQ(row.laps_led, 0) << row.driver_name;
}

TEST(AccReader, RefusesBadFiles) {
  const std::string race = ReaderFixture(kRace);
  // Bjorn's car, whose carId goes missing, in the file as the server writes it.
  const size_t bjorn_car = race.rfind("\"car\"", race.find("\"carId\": 1003"));
  std::string no_car_id = race;
  no_car_id.erase(no_car_id.find("\"carId\": 1003,"), 14);
  std::string many_laps = race;
  many_laps.replace(many_laps.find("\"lapCount\": 3"), 13, "\"lapCount\": 40000");
  // The truncated case ends at 2 + 500 * 2 = 1002: the byte-order mark, then two bytes for each of
  // 500 characters. A missing carId is reported at the "car" key that should hold it, so the text
  // before that key is converted and its size taken. The lap count case stays UTF-8, and its edit
  // starts at the reported place, so the offset found in the unedited race still holds.
  ExpectRefusals(
      kAccReader,
      {
          {"truncated", Utf16Le(race.substr(0, 500), true), "offset 1002: the file ends early"},
          {"missing car id", Utf16Le(no_car_id, true),
           "offset " + std::to_string(Utf16Le(race.substr(0, bjorn_car), true).size()) +
               ": sessionResult.leaderBoardLines[2].car.carId is missing"},
          {"missing leader board", ReaderFixture("acc/real/without.leaderBoardLines.json"),
           "offset 86: sessionResult.leaderBoardLines is missing"},
          {"lap count out of range", many_laps,
           "offset " + std::to_string(race.find("\"lapCount\": 3")) +
               ": sessionResult.leaderBoardLines[0].timing.lapCount is out of range (40000)"},
      });
}

}  // namespace
}  // namespace qm::testing
