#include "readers/rfactor2_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "readers/result_file.h"
#include "tests/readers/reader_fixtures.h"

namespace qm {
namespace {

using namespace testing;

TEST(Rfactor2Reader, MapsEveryColumnOfEachSession) {
  const std::string bytes = ReaderFixture("rfactor2/race_weekend.xml");
  ASSERT_TRUE(SniffRfactor2(bytes));
  const ResultFile file = ReadRfactor2(bytes, "race_weekend.xml");
  EXPECT_EQ(file.id_scope, "");
  ASSERT_EQ(file.sessions.size(), 3u);  // the practice is no session of ours

  const ResultSession& qualifying = file.sessions[0];
  EXPECT_EQ(qualifying.kind, SessionKind::kQualifying);
  EXPECT_EQ(qualifying.name, "Qualify");
  // Only the rows with a time, in qualifying order; the Latin-1 name is read
  // as Windows-1252.
  EXPECT_EQ(RowLines(qualifying), (std::vector<std::string>{
                                      "1|0|Ben Smith||2|0|||||58900|-1",
                                      "2|0|J\xC3\xB6rg M\xC3\xBCller||2|0|||||59100|-1",
                                      "3|0|Cara Lind||2|0|||||60000|-1",
                                  }));

  const ResultSession& race = file.sessions[1];
  EXPECT_EQ(race.kind, SessionKind::kRace);
  EXPECT_EQ(race.name, "Race");
  EXPECT_EQ(race.track, "Silverstone National");
  EXPECT_EQ(race.started, "2019-08-06T22:25:56");
  EXPECT_TRUE(race.has_grid);
  EXPECT_TRUE(race.laps_led_known);
  // The empty slot goes and the gap it leaves closes; the swap driver is no
  // car; a bare & is a literal &. Lap 1 ends at the next lap's start (Ben,
  // 60.2 s, before J\xC3\xB6rg's 60.5 s); the last lap at its start plus
  // its time, or at the finish time where the lap has no time.
  EXPECT_EQ(
      RowLines(race),
      (std::vector<std::string>{
          "1|2|J\xC3\xB6rg M\xC3\xBCller||3|2|Running|GT3|Smith & Sons Racing|Ferrari 488 GT3 "
          "#7|59000|178500",
          "2|1|Ben Smith||3|1|Running|GT3||Porsche 911 GT3 R|59200|179200",
          "3|3|Dan Quist||0|0|DQ||||-1|-1",
          "4|4|Cara Lind||1|0|Accident|GT3||BMW M6 GT3|62000|-1",
      }));
  ExpectLapsLedAddUp(race);

  const ResultSession& second = file.sessions[2];
  EXPECT_EQ(second.name, "Race2");
  EXPECT_EQ(second.started, "2019-08-06T22:45:00");
  EXPECT_FALSE(second.has_grid);
  EXPECT_FALSE(second.laps_led_known);  // no <Lap> elements
  EXPECT_EQ(second.rows.size(), 2u);
}

// A file of one race session with `drivers` inside it.
std::string RaceFile(const std::string& drivers, const std::string& version = "1.0") {
  return "<?xml version=\"1.0\"?>\n<rFactorXML version=\"" + version +
         "\">\n<RaceResults>\n<Race>\n" + drivers + "</Race>\n</RaceResults>\n</rFactorXML>\n";
}

std::string Driver(const std::string& name, int position, const std::string& laps = "3") {
  return "<Driver><Name>" + name + "</Name><Position>" + std::to_string(position) +
         "</Position><Laps>" + laps +
         "</Laps><FinishStatus>Finished Normally</FinishStatus></Driver>\n";
}

// A car of two <Lap> elements written as `laps`, at position `position`.
std::string LappedDriver(const std::string& name, int position, const std::string& laps) {
  std::string driver = Driver(name, position, "2");
  return driver.insert(driver.find("<Laps>"), laps);
}

// Who led laps 1 and 2, each ending at the next lap's start or at its own
// start plus its time: a tie goes to the car written first, and a lap number
// written twice ends when its later lap does.
TEST(Rfactor2Reader, LapsLedGoToTheFirstToEndALapAndTheLaterOfTwo) {
  const std::string bob = R"(<Lap num="1" et="0">60</Lap><Lap num="2" et="60">60</Lap>)";
  struct Case {
    const char* what;
    std::string ann_laps;
    int ann_led;
  };
  const Case cases[] = {
      {"ahead on both laps", R"(<Lap num="1" et="0">59</Lap><Lap num="2" et="59">59</Lap>)", 2},
      {"tied on both laps", R"(<Lap num="1" et="0">60</Lap><Lap num="2" et="60">60</Lap>)", 2},
      {"lap 2 written twice, the later one slower",
       R"(<Lap num="1" et="0">59</Lap><Lap num="2" et="59">59</Lap><Lap num="2" et="59">62</Lap>)",
       1},
  };
  for (const Case& c : cases) {
    const ResultFile file = ReadRfactor2(
        RaceFile(LappedDriver("Ann", 1, c.ann_laps) + LappedDriver("Bob", 2, bob)), "race.xml");
    const std::vector<RaceRow>& rows = file.sessions.at(0).rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].laps_led, c.ann_led) << c.what;
    EXPECT_EQ(rows[1].laps_led, 2 - c.ann_led) << c.what;
  }
}

TEST(Rfactor2Reader, RefusesBadFilesNamingThePlaceAndTheField) {
  const std::string good = RaceFile(Driver("Ann", 1));
  std::string many;
  for (int car = 1; car <= 100; ++car) many += Driver("Car " + std::to_string(car), car);
  const BadFileCase cases[] = {
      {"truncated", good.substr(0, good.size() / 2), "not XML"},
      {"not XML", "<rFactorXML <<<", "offset "},
      {"unknown version", RaceFile(Driver("Ann", 1), "2.0"), "rFactorXML.version is unknown (2.0)"},
      {"no results", "<rFactorXML version=\"1.0\"></rFactorXML>",
       "rFactorXML.RaceResults is missing"},
      {"no position",
       RaceFile("<Driver><Name>Ann</Name><Laps>1</Laps><FinishStatus>x</FinishStatus></Driver>"),
       "offset 71: Race.Driver[0].Position is missing"},
      {"no status",
       RaceFile("<Driver><Name>Ann</Name><Position>1</Position><Laps>1</Laps></Driver>"),
       "Race.Driver[0].FinishStatus is missing"},
      {"laps not a number", RaceFile(Driver("Ann", 1, "x")),
       "Race.Driver[0].Laps is not a whole number"},
      {"laps beyond 16 bits", RaceFile(Driver("Ann", 1, "40000")),
       "Race.Driver[0].Laps is out of range (40000)"},
      {"position 0", RaceFile(Driver("Ann", 0)), "Race.Driver[0].Position is out of range (0)"},
      {"too many cars", RaceFile(many), "Race: more than 99 cars"},
  };
  ExpectBadFiles(ReadRfactor2, cases);
}

TEST(Rfactor2Reader, TakesNinetyNineCarsAndRanksByPositionAsWritten) {
  std::string drivers;
  for (int car = 99; car >= 1; --car) drivers += Driver("Car " + std::to_string(car), car * 2);
  const ResultFile file = ReadRfactor2(RaceFile(drivers), "race.xml");
  ASSERT_EQ(file.sessions.at(0).rows.size(), 99u);
  EXPECT_EQ(file.sessions[0].rows[0].driver_name, "Car 1");
  EXPECT_EQ(file.sessions[0].rows[98].finish_pos, 99);
  EXPECT_FALSE(file.sessions[0].laps_led_known);
}

// A real file: a DOCTYPE, a Latin-1 name in a file that says UTF-8, the
// leader first at every lap. Its copy with the name in UTF-8 and a bare "&"
// in a field reads alike.
TEST(Rfactor2Reader, ReadsRealResultFiles) {
  for (const char* path :
       {"rfactor2/real/race.xml", "rfactor2/real/race_with_amp_chars_in_vehicle.xml"}) {
    SCOPED_TRACE(path);
    const ResultFile file = ReadFixture("rFactor 2", path);
    ASSERT_EQ(file.sessions.size(), 1u);
    const ResultSession& race = file.sessions[0];
    EXPECT_EQ(race.name, "Race");
    EXPECT_EQ(race.track, "Sebring 12h Course");
    EXPECT_EQ(race.started, "2013-03-24T21:36:21");
    const std::vector<Row> expected = {
        {1, 3, "Malek1th", "", 10, 10, "Running"},
        {2, 1, "Jo Bonnier", "", 10, 0, "Running"},
        {3, 5, "G\xC3\xA9rard larrousse", "", 10, 0, "Running"},
        {4, 2, "Tig_green", "", 10, 0, "Running"},
        {5, 4, "mauserrifle", "", 10, 0, "Running"},
    };
    EXPECT_EQ(Rows(race), expected);
    ExpectLapsLedAddUp(race);
    EXPECT_EQ(
        RowLine(race.rows[0]),
        "1|3|Malek1th||10|10|Running|LolaT280|jl lafosse|Lola T280 JL Lafosse|123142|1250232");
  }
}

TEST(Rfactor2Reader, SniffsTheRootElementNotTheName) {
  EXPECT_TRUE(SniffRfactor2("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<rFactorXML version=\"1.0\">"));
  EXPECT_FALSE(SniffRfactor2("<?xml version=\"1.0\"?>\n<results/>"));
  EXPECT_FALSE(SniffRfactor2("{\"Type\": \"RACE\"}"));
}

}  // namespace
}  // namespace qm
