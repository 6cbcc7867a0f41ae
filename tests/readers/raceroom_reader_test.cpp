#include <gtest/gtest.h>

#include "readers/server_readers.h"
#include "tests/readers/reader_fixtures.h"

namespace qm::testing {
namespace {

constexpr std::string_view kFormat = "RaceRoom";

// The fixture's event: practice (not read), qualifying, and two races
// without start positions. In the first race a player without a FullName
// goes by his Username, Zoe reconnected (listed again, worse placed), a slot
// stayed empty, Bjorn's name is Latin-1 and he has no UserId; the players
// are not listed in finishing order.
TEST(RaceRoomReader, ReadsEverySessionOfAnEvent) {
  const ResultFile file = ReadFixture(kFormat, "raceroom/grid_race_race2.json");
  EXPECT_EQ(file.id_scope, "raceroom");
  ASSERT_EQ(file.sessions.size(), 3u);
  for (const ResultSession& session : file.sessions) {
    EXPECT_EQ(session.track, "Brands Hatch");
    EXPECT_EQ(session.started, "2024-05-04T20:15:00");
  }
  const ResultSession& qualifying = file.sessions[0];
  EXPECT_EQ(qualifying.kind, SessionKind::kQualifying);
  std::vector<std::string> grid;
  for (const RaceRow& row : qualifying.rows) grid.push_back(row.driver_id);
  EXPECT_EQ(grid, (std::vector<std::string>{"1002", "1001", "bfalk"}));

  const ResultSession& race = file.sessions[1];
  EXPECT_EQ(race.kind, SessionKind::kRace);
  EXPECT_EQ(race.name, "Race");
  EXPECT_FALSE(race.has_grid);
  const std::vector<Row> expected = {
      {1, 0, "Keaton Kestrelwood", "1001", 3, 2, "Running"},
      {2, 0, "Zo\xC3\xAB Ashgrove", "1002", 3, 1, "Running"},
      {3, 0, "pmarrow", "pmarrow", 2, 0, "Running"},
      {4, 0, "Orrin Oakhollow", "1004", 2, 0, "Disqualified"},
      {5, 0, "Bj\xC3\xB6rn Falk", "bfalk", 1, 0, "DidNotFinish"},
  };
  EXPECT_EQ(Rows(race), expected);
  ExpectLapsLedAddUp(race);
  EXPECT_EQ(race.rows[0].car, "Cupra TCR");
  EXPECT_EQ(race.rows[0].best_lap_ms, 90000);
  EXPECT_EQ(race.rows[0].total_time_ms, 280000);

  // Only the first race starts in qualifying order.
  const ResultSession& race2 = file.sessions[2];
  EXPECT_EQ(race2.name, "Race2");
  EXPECT_TRUE(race2.has_grid);
  EXPECT_EQ(Rows(race2)[0], (Row{1, 0, "Zo\xC3\xAB Ashgrove", "1002", 2, 2, "Running"}));
}

TEST(RaceRoomReader, StartPositionsComeFromTheFileWhereItHasThem) {
  const ResultFile file = ReadFixture(kFormat, "raceroom/start_positions.json");
  ASSERT_EQ(file.sessions.size(), 1u);
  EXPECT_TRUE(file.sessions[0].has_grid);
  // From Time, as the file has no StartTime; a status of None is running.
  EXPECT_EQ(file.sessions[0].started, "2024-05-05T20:15:00");
  const std::vector<Row> expected = {
      {1, 2, "Zo\xC3\xAB Ashgrove", "1002", 2, 2, "Running"},
      {2, 1, "Keaton Kestrelwood", "1001", 2, 0, "Running"},
  };
  EXPECT_EQ(Rows(file.sessions[0]), expected);
}

TEST(RaceRoomReader, ReadsRealServerFiles) {
  const ResultFile two_races = ReadFixture(kFormat, "raceroom/real/log.with.race2.json");
  ASSERT_EQ(two_races.sessions.size(), 3u);
  EXPECT_EQ(two_races.sessions[1].name, "Race");
  EXPECT_EQ(two_races.sessions[2].name, "Race2");
  EXPECT_EQ(two_races.sessions[1].started, "2017-01-08T23:16:05");
  for (size_t race = 1; race < 3; ++race) ExpectLapsLedAddUp(two_races.sessions[race]);
  // A player without a Username has no id: he joins his name.
  EXPECT_EQ(Rows(two_races.sessions[1])[1], (Row{2, 0, "Matteo Ricci", "", 10, 4, "Running"}));

  const ResultFile old = ReadFixture(kFormat, "raceroom/real/qualify.and.race.json");
  ASSERT_EQ(old.sessions.size(), 2u);
  const std::vector<Row> expected = {
      {1, 0, "chin matsuo", "matsuo", 12, 9, "Running"},
      {2, 0, "nois oh", "noisoh", 12, 3, "Running"},
      {3, 0, "tak kos", "KX3QX", 6, 0, "Disqualified"},
      {4, 0, "Akihiro Nakao", "RaidenHornet", 2, 0, "DidNotFinish"},
  };
  EXPECT_EQ(Rows(old.sessions[1]), expected);
}

TEST(RaceRoomReader, RefusesBadFiles) {
  const std::string event = ReaderFixture("raceroom/start_positions.json");
  std::string position_out_of_range = event;
  position_out_of_range.replace(position_out_of_range.find("\"Position\": 2"), 13,
                                "\"Position\": 70000");
  ExpectRefusals(kRaceRoomReader,
                 {
                     {"players without laps", ReaderFixture("raceroom/real/no.laps.json"),
                      "offset 3115: Sessions[1].Players[0].RaceSessionLaps is missing"},
                     {"truncated", event.substr(0, 300), "offset 300: the file ends early"},
                     {"position out of range", position_out_of_range,
                      "offset " + std::to_string(event.find("\"Position\": 2")) +
                          ": Sessions[0].Players[1].Position is out of range (70000)"},
                     {"no sessions", "{\"Server\": \"x\", \"Sessions\": 3}",
                      "offset 16: Sessions is not a list"},
                 });
}

}  // namespace
}  // namespace qm::testing
