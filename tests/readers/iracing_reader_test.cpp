/*
 * Checks that the iRacing JSON and CSV readers turn an event export into sessions and rows, and
 * that they refuse broken input with a message naming the place and the field. Tests load a
 * fixture or build a small document in place, read it, and compare rows either as pipe-separated
 * lines from RowLines or as Row values, so that a failure shows the row whole. Each format ends
 * its checks of bad input in a table run through ExpectBadFiles, which looks for a part of the
 * message. JSON positions count from 0 and come out one higher, while CSV positions are kept as
 * written; times come out in milliseconds.
 */
#include "readers/iracing_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "readers/result_file.h"
#include "tests/readers/reader_fixtures.h"

namespace qm {
namespace {

using namespace testing;

// The name in UTF-8, C3 85 and C3 B6 for its two accented letters, which rows must hold even where
// the file has it in Latin-1. As it is a plain char pointer, the expected lines wrap their first
// part in std::string so that + joins them.
constexpr const char* kAnna = "Anna \xC3\x85str\xC3\xB6m";

TEST(IracingJsonReader, ReadsTheEventUnderDataInTheOrderItRan) {
  const std::string bytes = ReaderFixture("iracing/heat_event.json");
  // The folder scan picks a reader by content, so the sniffer has to accept the same bytes that
  // are read next.
  ASSERT_TRUE(SniffIracingJson(bytes));
  const ResultFile file = ReadIracingJson(bytes, "iracing-result-52110.json");
  EXPECT_EQ(file.id_scope, "iracing");
  ASSERT_EQ(file.sessions.size(), 3u);  // the practice is no session of ours
  EXPECT_EQ(file.sessions[0].name, "QUALIFY");
  EXPECT_EQ(file.sessions[0].kind, SessionKind::kQualifying);
  // The fields are those of RowLine: finish, start, name, id, laps run, laps led, status, class,
  // team, car, best lap, total time. A qualifying row has start 0 and an empty status, and -1
  // stands in place of a time.
  EXPECT_EQ(RowLines(file.sessions[0]),
            (std::vector<std::string>{
                "1|0|Ben Smith|200|2|0||GT3 Class||Audi R8 LMS GT3|58100|-1",
                std::string("2|0|") + kAnna + "|100|2|0||GT3 Class||Audi R8 LMS GT3|58150|-1",
            }));

  const ResultSession& heat = file.sessions[1];
  EXPECT_EQ(heat.name, "HEAT 1");
  EXPECT_EQ(heat.kind, SessionKind::kRace);
  EXPECT_EQ(heat.track, "Lime Rock Park - Classic");
  EXPECT_EQ(heat.started, "2024-03-09T19:00:00");
  EXPECT_TRUE(heat.has_grid);
  // A retired car keeps its place and its laps; with no best lap the field is -1, not 0.
  EXPECT_EQ(RowLines(heat)[2], "3|3|Cara Lind|300|4|0|Retired|GT3 Class||Audi R8 LMS GT3|-1|-1");
  ExpectLapsLedAddUp(heat);

  // The Latin-1 name is read as Windows-1252; the driver listed twice
  // (a reconnect) keeps the better-placed row; finish and start are one up
  // from the file's.
  const ResultSession& feature = file.sessions[2];
  EXPECT_EQ(feature.name, "FEATURE");
  EXPECT_EQ(
      RowLines(feature),
      (std::vector<std::string>{
          std::string("1|1|") + kAnna + "|100|10|4|Running|GT3 Class||Audi R8 LMS GT3|58200|-1",
          "2|3|Cara Lind|300|10|6|Running|GT3 Class||Audi R8 LMS GT3|58346|-1",
          "3|2|Ben Smith|200|7|0|Disconnected|GT3 Class||Audi R8 LMS GT3|-1|-1",
      }));
  // 4 + 6 + 0 laps led make the 10 laps of the first row. The check takes the front row as the
  // winner, so it also depends on the rows being in finishing order.
  ExpectLapsLedAddUp(feature);
}

// A results/get document at the top level with the given race results.
std::string EventFile(const std::string& results) {
  // The results are pasted in as they are, so they must be JSON objects joined by commas. There is
  // no "data" member around the event, which is the second layout the reader has to take.
  return R"({"start_time": "2024-03-09T19:00:00Z", "session_results": [
    {"simsession_number": 0, "simsession_type_name": "Race", "simsession_name": "RACE",
     "results": [)" +
         results + "]}]}";
}

// The extra fields go after the defaults and must be empty or start with a comma. A member given
// there repeats a default, and the tests rely on the later one winning: a second "laps_lead" of
// 70000 replaces the 3.
std::string Result(const std::string& fields) {
  return R"({"cust_id": 7, "display_name": "Ann", "finish_position": 0, "starting_position": 0,
             "laps_complete": 3, "laps_lead": 3, "reason_out": "Running")" +
         fields + "}";
}

TEST(IracingJsonReader, ReadsTheTopLevelWithoutAGridAndRefusesBadFiles) {
  const ResultFile file =
      ReadIracingJson(EventFile(Result(R"(, "starting_position": -1)")), "iracing-result-1.json");
  ASSERT_EQ(file.sessions.size(), 1u);
  // The file's -1 goes one up to 0, which stands for no start position. As no row has one, the
  // session has no grid.
  EXPECT_FALSE(file.sessions[0].has_grid);
  EXPECT_EQ(file.sessions[0].rows.at(0).start_pos, 0);

  // One car more than the 99 allowed. Each gets its own cust_id, since rows sharing an id count as
  // one driver's reconnect and could bring the number back under the limit.
  std::string many;
  for (int car = 0; car < 100; ++car) {
    many += (car > 0 ? "," : "") + Result(", \"cust_id\": " + std::to_string(car) +
                                          ", \"finish_position\": " + std::to_string(car));
  }
  // Offsets count bytes from 0. The text cut to 120 bytes fails at offset 120, its end; in the
  // second case the opening bracket is byte 20 and the stray brace byte 21.
  const BadFileCase cases[] = {
      {"truncated", EventFile(Result("")).substr(0, 120), "offset 120: the file ends early"},
      {"not JSON", "{\"session_results\": [}", "offset 21: not JSON"},
      {"no results", R"({"session_results": [{"simsession_type_name": "Race"}]})",
       "session_results[0].results is missing"},
      {"no laps", EventFile(R"({"display_name": "Ann", "finish_position": 0})"),
       "session_results[0].results[0].laps_complete is missing"},
      {"laps led beyond 16 bits", EventFile(Result(R"(, "laps_lead": 70000)")),
       "session_results[0].results[0].laps_lead is out of range (70000)"},
      {"finish not a number", EventFile(Result(R"(, "finish_position": "first")")),
       "session_results[0].results[0].finish_position is not a whole number"},
      {"too many cars", EventFile(many), "more than 99 cars"},
      {"number beyond any", R"({"session_results": 1e999})",
       "offset 20: the number 1e999 is out of range"},
      {"too deep", "{\"session_results\": " + std::string(100, '[') + std::string(100, ']') + "}",
       "nested deeper than 64 levels"},
  };
  ExpectBadFiles(ReadIracingJson, cases);
}

// 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so an id that passed
// through a double would end in 2. The lap time of 9000000000 is past 32 bits in the file's tenths
// of a millisecond and fits again once divided by 10.
TEST(IracingJsonReader, IdsAreNotLimitedToSixteenBits) {
  const ResultFile file = ReadIracingJson(
      EventFile(Result(R"(, "cust_id": 9007199254740993, "best_lap_time": 9000000000)")), "r");
  EXPECT_EQ(file.sessions.at(0).rows.at(0).driver_id, "9007199254740993");
  EXPECT_EQ(file.sessions[0].rows[0].best_lap_ms, 900000000);
}

// A real export of the site: the race listed before the qualifying that ran
// first (simsession_number -1), times in tenths of a millisecond.
TEST(IracingJsonReader, ReadsARealResultExport) {
  // ReadFixture finds the reader by content and checks its name, so this also covers the choice of
  // reader for a real file.
  const ResultFile file = ReadFixture("iRacing JSON", "iracing/real/iracing-result-36788868.json");
  EXPECT_EQ(file.id_scope, "iracing");
  ASSERT_EQ(file.sessions.size(), 2u);
  EXPECT_EQ(file.sessions[0].name, "QUALIFY");
  const ResultSession& race = file.sessions[1];
  EXPECT_EQ(race.kind, SessionKind::kRace);
  EXPECT_EQ(race.name, "RACE");
  EXPECT_EQ(race.track, "Mount Panorama Circuit");
  EXPECT_EQ(race.started, "2021-01-08T19:00:12");
  EXPECT_TRUE(race.has_grid);
  // An assertion that stops the test, because rows up to index 16 are read below.
  ASSERT_EQ(race.rows.size(), 17u);
  const std::vector<Row> rows = Rows(race);
  EXPECT_EQ(rows[0], (Row{1, 1, "Dave N", "357237", 5, 5, "Running"}));
  EXPECT_EQ(rows[7], (Row{8, 17, "Callum N", "501012", 5, 0, "Running"}));
  EXPECT_EQ(rows[16], (Row{17, 15, "Sam H", "488626", 4, 0, "Running"}));
  EXPECT_EQ(race.rows[0].best_lap_ms, 129621);
  // The winner led all 5 of his laps, so the other sixteen rows may add nothing.
  ExpectLapsLedAddUp(race);
}

TEST(IracingCsvReader, MapsEveryColumnAfterTheHeaderBlock) {
  const std::string bytes = ReaderFixture("iracing/event_result.csv");
  ASSERT_TRUE(SniffIracingCsv(bytes));
  // The JSON sniffer must turn the CSV down, or the scan by content could hand it to the wrong
  // reader.
  EXPECT_FALSE(SniffIracingJson(bytes));
  const ResultFile file = ReadIracingCsv(bytes, "eventresult-52111.csv");
  EXPECT_EQ(file.id_scope, "iracing");
  ASSERT_EQ(file.sessions.size(), 1u);
  const ResultSession& race = file.sessions[0];
  EXPECT_EQ(race.name, "RACE");
  EXPECT_EQ(race.track, "Okayama International Circuit - Full Course");
  EXPECT_EQ(race.started, "2024-03-16T19:00:00");
  EXPECT_TRUE(race.has_grid);
  // The whole file is Latin-1; the nameless last row is an empty slot.
  EXPECT_EQ(
      RowLines(race),
      (std::vector<std::string>{
          std::string("1|2|") + kAnna +
              "|100|12|9|Running|GT3 Class||Mercedes-AMG GT3 2020|94597|-1",
          "2|1|Ben Smith|200|12|3|Running|GT3 Class||BMW M4 GT3|94900|-1",
          "3|3|Cara \"CL\" Lind|300|7|0|Disconnected|GT3 Class||Mercedes-AMG GT3 2020|98250|-1",
      }));
  ExpectLapsLedAddUp(race);
}

TEST(IracingCsvReader, ReadsTheOlderHeadings) {
  const ResultFile file = ReadIracingCsv(ReaderFixture("iracing/old_event_result.csv"), "r.csv");
  const ResultSession& race = file.sessions.at(0);
  EXPECT_EQ(race.track, "Lime Rock Park - Classic");
  EXPECT_EQ(race.started, "2018-05-01T19:00:00");
  EXPECT_EQ(RowLines(race), (std::vector<std::string>{
                                "1|1|Anna Str\xC3\xB6m|100|15|15|Running|Skip Barber||Skip Barber "
                                "Formula 2000|59512|-1",
                                "2|2|Ben Smith|200|15|0|Running|Skip Barber||Skip Barber Formula "
                                "2000|59800|-1",
                            }));
}

TEST(IracingCsvReader, SplitsSessionsByTheirNameAndRefusesBadFiles) {
  const std::string heading =
      "\"Fin Pos\",\"Cust ID\",\"Name\",\"Start Pos\",\"Out\",\"Laps Led\",\"Laps Comp\","
      "\"Qualify Time\",\"Session Name\"\n";
  const ResultFile file = ReadIracingCsv(heading +
                                             "1,7,Ann,-1,Running,0,2,1:01.000,QUALIFY\n"
                                             "2,8,Bo,-1,Running,0,2,,QUALIFY\n"
                                             "1,8,Bo,,Running,5,5,,RACE\n"
                                             "2,7,Ann,,Running,0,5,,RACE\n",
                                         "r.csv");
  ASSERT_EQ(file.sessions.size(), 2u);
  EXPECT_EQ(file.sessions[0].kind, SessionKind::kQualifying);
  // Only one row is left: Bo has no qualifying time and is dropped. 1:01.000 becomes 61000 ms, and
  // the "Running" of the Out column is not carried into a qualifying row.
  EXPECT_EQ(RowLines(file.sessions[0]), (std::vector<std::string>{"1|0|Ann|7|2|0|||||61000|-1"}));
  EXPECT_EQ(file.sessions[1].name, "RACE");
  // An empty Start Pos counts as no start position.
  EXPECT_FALSE(file.sessions[1].has_grid);

  const BadFileCase cases[] = {
      {"no results table", "\"Start Time\",\"Track\"\n\"x\",\"y\"\n", "Fin Pos is missing"},
      {"no laps column", "\"Fin Pos\",\"Name\",\"Out\",\"Laps Led\"\n1,Ann,Running,0\n",
       "line 2: Laps Comp is missing"},
      {"position not a number", heading + "\n\nfirst,7,Ann,1,Running,0,2,,RACE\n",
       "line 4: Fin Pos is not a whole number"},
      {"laps beyond 16 bits", heading + "1,7,Ann,1,Running,0,99999,,RACE\n",
       "line 2: Laps Comp is out of range (99999)"},
      {"short row", heading + "1,7,Ann\n", "line 2: Laps Comp is missing"},
  };
  ExpectBadFiles(ReadIracingCsv, cases);
}

}  // namespace
}  // namespace qm
