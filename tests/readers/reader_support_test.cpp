/*
 * Checks the helpers that readers share: start times taken from file names, ISO text or Unix
 * seconds, laps led worked out from lap completion times, and the clean-up and numbering of a
 * session's cars. A start time that cannot be made out is an empty string, not an error.
 */
#include "readers/reader_support.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// The stamp is computed while the table is built, so one loop can compare the results of three
// different functions. Precision follows the source: without seconds in the input there are none
// in the result.
TEST(SessionStamps, ComeFromTheFileOrItsName) {
  const struct {
    const char* what;
    std::string stamp, expected;
  } cases[] = {
      {"Assetto Corsa name", StartedFromFileName("2019_3_2_21_36_RACE.json"), "2019-03-02T21:36"},
      {"Assetto Corsa name, one-digit minute", StartedFromFileName("2019_3_2_21_4_RACE"),
       "2019-03-02T21:04"},
      {"ACC name", StartedFromFileName("191003_235558_R.json"), "2019-10-03T23:55:58"},
      {"ACC name of a later race", StartedFromFileName("240504_201500_R1.json"),
       "2024-05-04T20:15:00"},
      {"no time in the name", StartedFromFileName("race.json"), ""},
      {"a date that cannot be", StartedFromFileName("2019_13_2_21_36_RACE.json"), ""},
      {"ISO text with fraction and zone", StartedFromText("2021-05-01T20:15:09.5+02:00"),
       "2021-05-01T20:15:09"},
      {"ISO text to the minute", StartedFromText("2021-05-01T20:15"), "2021-05-01T20:15"},
      {"not ISO text", StartedFromText("May 1st"), ""},
      {"Unix time", StartedFromUnixSeconds(1594066346), "2020-07-06T20:12:26"},
      {"Unix time out of range", StartedFromUnixSeconds(int64_t{1} << 62), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.stamp, c.expected) << c.what;
  }
}

TEST(LapsLed, EachLapGoesToTheCarThatCompletedItFirst) {
  // Car 0 leads lap 1, car 1 laps 2 and 3; car 2 retired after one lap;
  // car 3's single lap ended after everyone's first.
  const std::vector<std::vector<int64_t>> completions = {
      {100, 210, 330}, {101, 200, 300}, {150}, {400}};
  // Times run on from lap to lap. Lap 2 is 210 against 200 and lap 3 is 330 against 300, so both
  // go to car 1.
  EXPECT_EQ(LapsLedByFirstToComplete(completions), (std::vector<int>{1, 2, 0, 0}));
  // On equal times the car listed first gets the lap.
  EXPECT_EQ(LapsLedByFirstToComplete({{5, 9}, {5, 9}}), (std::vector<int>{2, 0}));
  EXPECT_TRUE(LapsLedByFirstToComplete({}).empty());
}

TEST(RankCars, DropsEmptySlotsAndReconnectsAndNumbersTheRest) {
  const auto row = [](std::string name, std::string id) {
    RankedRow r;
    r.row.driver_name = std::move(name);
    r.row.driver_id = std::move(id);
    return r;
  };
  // The order given is the finishing order. The second row with id 1 is dropped although its name
  // differs, and the row with neither name nor id is an empty slot; finish numbers are given after
  // that, so they have no gaps.
  const std::vector<RaceRow> cars = RankCars({row("Ann", "1"), row("", ""), row("Bo", ""),
                                              row("Ann again", "1"), row("Bo", ""), row("Cy", "3")},
                                             SessionKind::kRace, "RACE");
  std::vector<std::pair<int, std::string>> kept;
  for (const RaceRow& car : cars) kept.emplace_back(car.finish_pos, car.driver_name);
  // Rows without an id are never taken for one another.
  EXPECT_EQ(kept, (std::vector<std::pair<int, std::string>>{
                      {1, "Ann"}, {2, "Bo"}, {3, "Bo"}, {4, "Cy"}}));
}

}  // namespace
}  // namespace qm
