// What the reader tests share: the fixture files under tests/data/readers
// and the reader the folder scan picks for them, a row as one comparable
// line or tuple, and the checks that a refused file's message names the
// place and the field.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "readers/result_file.h"

namespace qm::testing {

inline std::string ReaderFixture(const std::string& path) {
  std::ifstream in(std::string(QM_TEST_DATA) + "/readers/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's reader as the folder scan finds it (by content), asserted to be
// `format`, and what it reads; `relative`'s last part is the file name.
inline ResultFile ReadAs(std::string_view format, const std::string& bytes,
                         const std::string& file_name) {
  const ResultReader* reader = FindResultReader(bytes);
  if (reader == nullptr) {
    ADD_FAILURE() << file_name << ": no reader takes it";
    return {};
  }
  EXPECT_EQ(reader->name, format) << file_name;
  return reader->read(bytes, file_name);
}

inline ResultFile ReadFixture(std::string_view format, const std::string& relative) {
  return ReadAs(format, ReaderFixture(relative), relative.substr(relative.rfind('/') + 1));
}

// The message a reader refuses the bytes with; "" when it reads them.
inline std::string Refusal(const ResultReader& reader, const std::string& bytes) {
  try {
    reader.read(bytes, "refused.json");
  } catch (const BadResultFile& error) {
    return error.what();
  }
  return "";
}

// A file a reader must refuse, and the message it must give.
struct RefusalCase {
  const char* what;
  std::string bytes;
  std::string message;
};

inline void ExpectRefusals(const ResultReader& reader, const std::vector<RefusalCase>& cases) {
  for (const RefusalCase& c : cases) {
    EXPECT_EQ(Refusal(reader, c.bytes), c.message) << c.what;
  }
}

// A row's columns of the race table.
struct Row {
  int finish, start;
  std::string name, id;
  int laps, led;
  std::string status;
  auto Tied() const { return std::tie(finish, start, name, id, laps, led, status); }
  bool operator==(const Row& other) const { return Tied() == other.Tied(); }
};

inline void PrintTo(const Row& row, std::ostream* out) {
  *out << row.finish << " start " << row.start << " '" << row.name << "' id '" << row.id << "' "
       << row.laps << " laps, " << row.led << " led, " << row.status;
}

inline std::vector<Row> Rows(const ResultSession& session) {
  std::vector<Row> rows;
  for (const RaceRow& row : session.rows) {
    rows.push_back({row.finish_pos, row.start_pos, row.driver_name, row.driver_id, row.laps_run,
                    row.laps_led, row.status});
  }
  return rows;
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
  ASSERT_FALSE(race.rows.empty()) << race.name;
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
