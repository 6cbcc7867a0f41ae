/*
 * Checks that the result readers tell their formats apart by content alone. Each fixture's bytes
 * go to the sniff function of every reader in ResultReaders(), and the names of those that accept
 * them must be the one expected format. A second loop feeds in short texts that every reader must
 * refuse.
 */
#include <gtest/gtest.h>

#include "tests/readers/reader_fixtures.h"

namespace qm::testing {
namespace {

// Every file is taken by its own reader and by no other, whatever its name.
TEST(ServerReaders, EachFileIsTakenByItsOwnReaderAlone) {
  const struct {
    const char* file;
    std::string_view format;
  } cases[] = {
      {"ac/2024_5_4_20_15_RACE.json", "Assetto Corsa"},
      {"ac/2024_5_4_19_50_QUALIFY.json", "Assetto Corsa"},
      {"acc/240504_201500_R1.json", "ACC"},
      {"acc/real/191003_235558_R.json", "ACC"},
      {"acc/real/without.leaderBoardLines.json", "ACC"},
      {"raceroom/grid_race_race2.json", "RaceRoom"},
      {"raceroom/real/no.laps.json", "RaceRoom"},
      {"ams2/sms_stats_data.json", "Automobilista 2"},
      {"ams2/real/practice.and.race.json", "Automobilista 2"},
  };
  for (const auto& c : cases) {
    const std::string bytes = ReaderFixture(c.file);
    // A list rather than the first match, so a file that two readers claim fails the test too.
    std::vector<std::string_view> takers;
    for (const ResultReader& reader : ResultReaders()) {
      if (reader.sniff(bytes)) takers.push_back(reader.name);
    }
    EXPECT_EQ(takers, std::vector<std::string_view>{c.format}) << c.file;
  }
  for (const std::string bytes : {"", "{}", "[{\"Result\": 1}]", "RACE RESULTS\r\n"}) {
    for (const ResultReader& reader : ResultReaders()) {
      EXPECT_FALSE(reader.sniff(bytes)) << reader.name << " takes '" << bytes << "'";
    }
  }
}

}  // namespace
}  // namespace qm::testing
