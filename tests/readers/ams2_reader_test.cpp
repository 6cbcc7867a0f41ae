#include <gtest/gtest.h>

#include "readers/server_readers.h"
#include "tests/readers/reader_fixtures.h"

namespace qm::testing {
namespace {

constexpr std::string_view kFormat = "Automobilista 2";
const std::string kStats = "ams2/sms_stats_data.json";

// The fixture: lobby 7 ran practice, qualifying and two races (its stages
// listed out of order), lobby 8 one race without lap events. Bjorn is an AI
// car (no member, Latin-1 name), Orrin left the lobby before the file was
// written (no member, so no id) and took the flag a lap down; a result
// without a name is an empty slot; in lobby 8 Keaton is listed twice.
TEST(Ams2Reader, ReadsTheStagesOfEveryLobbyInTheOrderTheyRan) {
  const ResultFile file = ReadFixture(kFormat, kStats);
  EXPECT_EQ(file.id_scope, "ams2");
  std::vector<std::string> names;
  for (const ResultSession& session : file.sessions) names.push_back(session.name);
  EXPECT_EQ(names, (std::vector<std::string>{"7 qualifying1", "7 race1", "7 race2", "8 race1"}));
  ASSERT_EQ(file.sessions.size(), 4u);
  EXPECT_EQ(file.sessions[0].kind, SessionKind::kQualifying);
  EXPECT_EQ(file.sessions[0].rows.size(), 2u);  // Bjorn set no time

  const ResultSession& race = file.sessions[1];
  EXPECT_EQ(race.kind, SessionKind::kRace);
  EXPECT_EQ(race.started, "2024-05-04T20:00:00");
  EXPECT_FALSE(race.has_grid);
  EXPECT_TRUE(race.laps_led_known);
  const std::vector<Row> expected = {
      {1, 0, "Keaton Kestrelwood", "76561198000000001", 3, 2, "Running"},
      {2, 0, "Zo\xC3\xAB Ashgrove", "76561198000000002", 3, 1, "Running"},
      {3, 0, "Orrin Oakhollow", "", 2, 0, "Running"},
      {4, 0, "Bj\xC3\xB6rn Falk", "", 1, 0, "Retired"},
  };
  EXPECT_EQ(Rows(race), expected);
  ExpectLapsLedAddUp(race);
  ExpectLapsLedAddUp(file.sessions[2]);
  EXPECT_EQ(race.rows[0].best_lap_ms, 90000);
  EXPECT_EQ(race.rows[0].total_time_ms, 280000);

  const ResultSession& no_lap_events = file.sessions[3];
  EXPECT_FALSE(no_lap_events.laps_led_known);
  const std::vector<Row> reconnected = {
      {1, 0, "Keaton Kestrelwood", "76561198000000001", 3, 0, "Running"},
      {2, 0, "Bj\xC3\xB6rn Falk", "", 3, 0, "Running"},
  };
  EXPECT_EQ(Rows(no_lap_events), reconnected);
}

TEST(Ams2Reader, ReadsARealServerFile) {
  const ResultFile file = ReadFixture(kFormat, "ams2/real/practice.and.race.json");
  ASSERT_EQ(file.sessions.size(), 1u);
  const ResultSession& race = file.sessions[0];
  EXPECT_EQ(race.name, "21 race1");
  EXPECT_EQ(race.started, "2020-07-06T20:12:26");
  EXPECT_FALSE(race.laps_led_known);
  ASSERT_EQ(race.rows.size(), 5u);
  EXPECT_EQ(Rows(race)[0], (Row{1, 0, "DragiGus", "", 17, 0, "Running"}));
  EXPECT_EQ(Rows(race)[4], (Row{5, 0, "galactusjunior", "", 16, 0, "Running"}));
}

TEST(Ams2Reader, RefusesBadFiles) {
  const std::string stats = ReaderFixture(kStats);
  std::string other_version = stats;
  other_version.replace(other_version.find("version 2.0"), 11, "version 3.1");
  std::string no_position = stats;
  const size_t race1 = stats.find("\"race1\"");
  const size_t position = stats.find("\"RacePosition\": 1", stats.find("\"results\"", race1));
  const size_t keaton = stats.rfind("\"attributes\"", position);
  no_position.erase(position, 18);
  ExpectRefusals(
      kAms2Reader,
      {
          {"unknown version", other_version, "offset 0: sms_stats version 3.1 is not known"},
          {"truncated", stats.substr(0, stats.size() / 2),
           "offset " + std::to_string(stats.size() / 2) + ": the file ends early"},
          {"missing position", no_position,
           "offset " + std::to_string(keaton) +
               ": stats.history[0].stages.race1.results[0].attributes.RacePosition is missing"},
          {"no history", "// addon version 2.0\n{\"stats\": {}}",
           "offset 22: stats.history is missing"},
      });
}

}  // namespace
}  // namespace qm::testing
