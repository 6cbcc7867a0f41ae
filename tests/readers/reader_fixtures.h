// What the reader tests share: the fixture files under tests/data/readers,
// a row as one comparable line, and the check that a message names the
// place and the field.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "readers/result_file.h"

namespace qm::testing {

inline std::string ReaderFixture(const std::string& path) {
  std::ifstream in(std::string(QM_TEST_DATA) + "/readers/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// finish, start, name, id, laps run, laps led, status, class, team, car,
// best lap and total time, as one line that a failure shows whole.
inline std::string RowLine(const RaceRow& row) {
  return std::to_string(row.finish_pos) + "|" + std::to_string(row.start_pos) + "|" +
         row.driver_name + "|" + row.driver_id + "|" + std::to_string(row.laps_run) + "|" +
         std::to_string(row.laps_led) + "|" + row.status + "|" + row.car_class + "|" + row.team +
         "|" + row.car + "|" + std::to_string(row.best_lap_ms) + "|" +
         std::to_string(row.total_time_ms);
}

inline std::vector<std::string> RowLines(const ResultSession& session) {
  std::vector<std::string> lines;
  for (const RaceRow& row : session.rows) lines.push_back(RowLine(row));
  return lines;
}

// Where a file records every lap, the laps led of a race add up to the
// winner's laps.
inline void ExpectLapsLedAddUp(const ResultSession& race) {
  ASSERT_FALSE(race.rows.empty());
  const int led = std::accumulate(race.rows.begin(), race.rows.end(), 0,
                                  [](int sum, const RaceRow& row) { return sum + row.laps_led; });
  EXPECT_EQ(led, race.rows.front().laps_run) << race.name;
}

struct BadFileCase {
  const char* what;
  std::string bytes;
  std::string expected;  // a part of the message
};

// The reader refuses each case's bytes with a message that holds `expected`.
template <class Read, size_t kCount>
void ExpectBadFiles(Read read, const BadFileCase (&cases)[kCount]) {
  for (const BadFileCase& c : cases) {
    try {
      read(c.bytes, "race");
      ADD_FAILURE() << c.what << ": read, expected: " << c.expected;
    } catch (const BadResultFile& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
          << c.what << ": " << error.what() << "\nexpected: " << c.expected;
    }
  }
}

}  // namespace qm::testing
