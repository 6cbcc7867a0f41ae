// What the reader tests share: the fixture files, the rows of a session in a
// form that compares and prints in one line, and the message of a refused
// file.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "readers/result_file.h"

namespace qm::testing {

inline std::string FixtureBytes(const std::string& relative) {
  std::ifstream in(std::string(QM_TEST_DATA) + "/readers/" + relative, std::ios::binary);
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
  return ReadAs(format, FixtureBytes(relative), relative.substr(relative.rfind('/') + 1));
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

// Where the file records every lap, the laps led of a race add up to its
// winner's laps.
inline void ExpectLapsLedAddUp(const ResultSession& session) {
  ASSERT_FALSE(session.rows.empty()) << session.name;
  int led = 0;
  for (const RaceRow& row : session.rows) led += row.laps_led;
  EXPECT_EQ(led, session.rows.front().laps_run) << session.name;
}

}  // namespace qm::testing
