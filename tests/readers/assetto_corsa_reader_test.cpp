#include <gtest/gtest.h>

#include "readers/server_readers.h"
#include "tests/readers/reader_fixtures.h"

namespace qm::testing {
namespace {

constexpr std::string_view kFormat = "Assetto Corsa";
const std::string kRace = "ac/2024_5_4_20_15_RACE.json";

// The fixture's race: a reconnect (Zoe's guid again, worse placed), an
// empty slot and a driver who never took part are not cars; Orrin is
// disqualified; Pell took the flag a lap down; Bjorn retired; Bjorn's name is
// Latin-1 in the file.
TEST(AssettoCorsaReader, ReadsEveryColumnOfARace) {
  const ResultFile file = ReadFixture(kFormat, kRace);
  EXPECT_EQ(file.id_scope, "ac");
  ASSERT_EQ(file.sessions.size(), 1u);
  const ResultSession& race = file.sessions[0];
  EXPECT_EQ(race.kind, SessionKind::kRace);
  EXPECT_EQ(race.name, "RACE");
  EXPECT_EQ(race.track, "ks_brands_hatch");
  EXPECT_EQ(race.started, "2024-05-04T20:15");
  EXPECT_FALSE(race.has_grid);
  EXPECT_TRUE(race.laps_led_known);
  const std::vector<Row> expected = {
      {1, 0, "Keaton Kestrelwood", "76561198000000001", 4, 3, "Running"},
      {2, 0, "Zo\xC3\xAB Ashgrove", "76561198000000002", 4, 1, "Running"},
      {3, 0, "Orrin Oakhollow", "76561198000000004", 4, 0, "Disqualified"},
      {4, 0, "Pell Marrow", "76561198000000007", 3, 0, "Running"},
      {5, 0, "Bj\xC3\xB6rn Falk", "76561198000000003", 2, 0, "DNF"},
  };
  EXPECT_EQ(Rows(race), expected);
  ExpectLapsLedAddUp(race);
  const RaceRow& winner = race.rows[0];
  EXPECT_EQ(winner.team, "Red Kite Racing");
  EXPECT_EQ(winner.car, "ks_mazda_mx5_cup");
  EXPECT_EQ(winner.best_lap_ms, 90000);
  EXPECT_EQ(winner.total_time_ms, 370000);
}

TEST(AssettoCorsaReader, QualifyingGivesTheCarsWithATimeInOrder) {
  const ResultFile file = ReadFixture(kFormat, "ac/2024_5_4_19_50_QUALIFY.json");
  ASSERT_EQ(file.sessions.size(), 1u);
  const ResultSession& qualifying = file.sessions[0];
  EXPECT_EQ(qualifying.kind, SessionKind::kQualifying);
  // The file's own Date wins over its name.
  EXPECT_EQ(qualifying.started, "2024-05-04T19:50:12");
  std::vector<std::string> order;
  for (const RaceRow& row : qualifying.rows) order.push_back(row.driver_name);
  EXPECT_EQ(order, (std::vector<std::string>{"Zo\xC3\xAB Ashgrove", "Keaton Kestrelwood",
                                             "Bj\xC3\xB6rn Falk"}));
}

TEST(AssettoCorsaReader, ReadsARealServerFile) {
  const ResultFile file = ReadFixture(kFormat, "ac/real/2015_10_17_9_49_RACE.json");
  ASSERT_EQ(file.sessions.size(), 1u);
  const ResultSession& race = file.sessions[0];
  EXPECT_EQ(race.started, "2015-10-17T09:49");
  EXPECT_EQ(race.track, "monza");
  ASSERT_EQ(race.rows.size(), 10u);
  EXPECT_EQ(Rows(race)[0], (Row{1, 0, "Andrea Sorlini", "76561198213775428", 10, 10, "Running"}));
  // Third on the server's list, but retired two laps from the end.
  EXPECT_EQ(Rows(race)[2], (Row{3, 0, "Timo Haapala", "76561198058894972", 8, 0, "DNF"}));
  ExpectLapsLedAddUp(race);
}

TEST(AssettoCorsaReader, PracticeIsNoSession) {
  std::string bytes = ReaderFixture(kRace);
  bytes.replace(bytes.find("\"RACE\""), 6, "\"PRACTICE\"");
  EXPECT_TRUE(ReadAs(kFormat, bytes, "2024_5_4_18_0_PRACTICE.json").sessions.empty());
}

std::string WithoutFirst(std::string bytes, const std::string& text, size_t from = 0) {
  bytes.erase(bytes.find(text, from), text.size());
  return bytes;
}

TEST(AssettoCorsaReader, RefusesBadFiles) {
  const std::string race = ReaderFixture(kRace);
  // Orrin's row of Result[], whose CarId goes missing; Bjorn's Latin-1 name
  // (one byte in the file, two in UTF-8) comes before it.
  const size_t result = race.find("\"Result\"");
  const size_t orrin = race.rfind('{', race.find("Orrin Oakhollow", result));
  const std::string no_car_id = WithoutFirst(race, "\"CarId\": 3,", result);
  std::string many_cars = "{\"TrackName\": \"x\", \"Type\": \"RACE\", \"Result\": [";
  for (int car = 0; car < 100; ++car) {
    many_cars += (car ? "," : "") + std::string("{\"DriverName\": \"D") + std::to_string(car) +
                 "\", \"DriverGuid\": \"" + std::to_string(car) +
                 "\", \"CarId\": " + std::to_string(car) + ", \"TotalTime\": 1000}";
  }
  many_cars += "]}";
  ExpectRefusals(
      kAssettoCorsaReader,
      {
          {"truncated", race.substr(0, 2000), "offset 2000: the file ends early"},
          {"not JSON", "{\"TrackName\": \"x\", Type: RACE}", "offset 19: not JSON"},
          {"missing field", no_car_id,
           "offset " + std::to_string(orrin) + ": Result[2].CarId is missing"},
          {"wrong type", WithoutFirst(race, "\"RACE\"").insert(race.find("\"RACE\""), "true"),
           "offset " + std::to_string(race.find("\"Type\"")) + ": Type is not text"},
          {"more than 99 cars", many_cars,
           "offset " + std::to_string(many_cars.find("\"Result\"")) +
               ": Result holds more than 99 cars"},
      });
}

}  // namespace
}  // namespace qm::testing
