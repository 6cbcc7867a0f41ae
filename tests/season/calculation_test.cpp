// The calculation on disk: validation, race files, the season file and its
// reloading, for small seasons made of the fixtures.
#include "season/calculation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/gcc12_restrict.h"
#include "console/screen.h"
#include "discovery/validation.h"
#include "season/rules.h"
#include "season/season_file.h"
#include "season/standings.h"
#include "tests/season/season_fixture.h"

namespace qm {
namespace {

using testing::CrLfLines;
using testing::ErrorCodeOf;

// Records what the calculation asks of the machine.
class FakeHost : public Host {
 public:
  PointerPoll Poll(const Display&, bool) override { return {}; }
  void PauseSeconds(const Display&, int seconds) override { pauses.push_back(seconds); }
  void WaitForKey(const Display&) override {}
  void SoundBell() override { ++bells; }
  void ResetPointer() override {}
  void SetPointerRatio(int, int) override {}

  std::vector<int> pauses;
  int bells = 0;
};

// The text of `length` cells of a row of the grid.
std::string GridText(const Console& console, int row, int col, int length) {
  std::string text;
  for (int c = col; c < col + length; ++c) text += console.display().Cell(row, c);
  return text;
}

class ValidationTest : public testing::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    console_.ClearScreen();  // as the selection screen leaves it
  }
  FakeHost host_;
  Console console_{host_};
};

TEST_F(ValidationTest, ListsTheValidFilesInOrderOfChoice) {
  for (const char* name : {"WEEK01.STN", "WEEK02.STN", "WEEK03.STN", "NODRIVER.STN"}) {
    CopyFixture(name);
  }
  EXPECT_EQ(ValidateStandings(console_, files(), {"WEEK03", "WEEK02", "NODRIVER", "WEEK01"}), 3);
  EXPECT_EQ(ReadFile("HISTORY.TXT"), CrLfLines({"WEEK03.STN", "NODRIVER.STN", "WEEK01.STN"}));
  // "Gathering Points Data....." covers "  Analyzing Files.....  " exactly.
  EXPECT_EQ(GridText(console_, 12, 26, 28), " Gathering Points Data..... ");
  EXPECT_EQ(console_.text_row(), 13);
  EXPECT_EQ(host_.bells, 0);
  EXPECT_TRUE(host_.pauses.empty());
}

TEST_F(ValidationTest, HeadingMustStandOnLineFourAsItIs) {
  const std::string drivers = CrLfLines({" 1   1       Al Pine"});
  const struct {
    const char* name;
    std::string bytes;
    bool valid;
  } cases[] = {
      {"EXACT", CrLfLines({"", "", "", "Fin Str      Driver"}), true},
      {"ANYWHERE", CrLfLines({"a", "b", "c", "xxStr      Driverxx"}) + drivers, true},
      {"NOLINEND", CrLfLines({"a", "b", "c"}) + "Str      Driver", true},
      {"FIVE", CrLfLines({"", "", "", "Fin Str     Driver"}) + drivers, false},
      {"SEVEN", CrLfLines({"", "", "", "Fin Str       Driver"}) + drivers, false},
      {"CAPITALS", CrLfLines({"", "", "", "FIN STR      DRIVER"}) + drivers, false},
      {"LINE3", CrLfLines({"", "", "Str      Driver", ""}) + drivers, false},
      {"LINE5", CrLfLines({"", "", "", "", "Str      Driver"}) + drivers, false},
  };
  std::vector<std::string> chosen;
  std::string expected_history;
  for (const auto& c : cases) {
    WriteFile(std::string(c.name) + ".STN", c.bytes);
    chosen.push_back(c.name);
    if (c.valid) expected_history += CrLfLines({std::string(c.name) + ".STN"});
  }
  EXPECT_EQ(ValidateStandings(console_, files(), chosen), 3);
  EXPECT_EQ(ReadFile("HISTORY.TXT"), expected_history);
}

TEST_F(ValidationTest, NoValidFileShowsTheMessage) {
  CopyFixture("WEEK02.STN");
  WriteFile("HISTORY.TXT", "OLD.STN\r\n");
  EXPECT_EQ(ValidateStandings(console_, files(), {"WEEK02"}), 0);
  EXPECT_EQ(ReadFile("HISTORY.TXT"), "");
  EXPECT_EQ(GridText(console_, 16, 15, 45), "The STN file(s) are not in the proper format.");
  EXPECT_EQ(GridText(console_, 12, 28, 24), std::string(24, ' '));  // cleared first
  EXPECT_EQ(console_.text_row(), 17);
  EXPECT_EQ(console_.text_color(), 7);
  EXPECT_EQ(host_.bells, 1);
  EXPECT_EQ(host_.pauses, std::vector<int>{5});
}

TEST_F(ValidationTest, MissingOrShortFileIsAnError) {
  CopyFixture("WEEK01.STN");
  CopyFixture("SHORT.STN");
  EXPECT_EQ(ErrorCodeOf([&] {
              ValidateStandings(console_, files(), {"WEEK01", "GONE"});
            }),
            kFileNotFound);
  EXPECT_EQ(ErrorCodeOf([&] {
              ValidateStandings(console_, files(), {"WEEK01", "SHORT"});
            }),
            kInputPastEnd);
  // Among many files, read on several threads, the first that fails is the
  // error, not a later one.
  std::vector<std::string> chosen(300, "WEEK01");
  chosen[199] = "SHORT";
  chosen[250] = "GONE";
  EXPECT_EQ(ErrorCodeOf([&] { ValidateStandings(console_, files(), chosen); }), kInputPastEnd);
}

// Validation is done; these tests start from a HISTORY.TXT.
class SeasonTest : public testing::DataDirTest {
 protected:
  // Copies the standings files, lists them in HISTORY.TXT and scores them.
  ScoredRaces Score(const std::vector<std::string>& standings) {
    std::string history;
    for (const std::string& name : standings) {
      CopyFixture(name);
      history += CrLfLines({name});
    }
    WriteFile("HISTORY.TXT", history);
    return ScoreRaces(files(), static_cast<int>(standings.size()));
  }
  // Writes race files of one row each, with the given points, bonus and laps.
  void WriteRaces(const std::vector<RaceRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
      WriteFile(RaceFileName(static_cast<int>(i + 1)), RaceFileText({rows[i]}));
  }
};

const std::string kRace1 = CrLfLines({
    "Al Pine",   " 3 ", " 1 ", " 175 ", " 10 ", " 200 ", " 150 ", "Running",
    "Bo Dart",   " 1 ", " 2 ", " 170 ", " 5 ",  " 200 ", " 50 ",  "Running",
    "  Cy Rowe", " 2 ", " 3 ", " 165 ", " 0 ",  " 199 ", " 0 ",   "Running  ",
    "al pine",   " 4 ", " 4 ", " 160 ", " 0 ",  " 150 ", " 0 ",   "Engine",
});
const std::string kRace2 = CrLfLines({
    "Bo Dart", " 1 ", " 1 ", " 175 ", " 10 ", " 250 ", " 200 ", "Running",
    "Al Pine", " 5 ", " 2 ", " 170 ", " 5 ",  " 250 ", " 50 ",  "Running",
    "Cy Rowe", " 2 ", " 3 ", " 165 ", " 0 ",  " 240 ", " 0 ",   "running",
});
// Totals, then per driver: Starts, StartSum, Poles, Wins, Top5s, Top10s,
// BestStart, WorstStart, FinishSum, BestFinish, WorstFinish, DNFs, Points,
// BonusPoints, LapsRun, LapsLed.
const std::string kSeason = CrLfLines({
    " 2 ",       " 450 ",   "Al Pine", " 2 ",   " 8 ",   " 0 ",   " 1 ",   " 2 ",     " 2 ",
    " 3 ",       " 5 ",     " 3 ",     " 1 ",   " 2 ",   " 0 ",   " 345 ", " 15 ",    " 450 ",
    " 200 ",     "Bo Dart", " 2 ",     " 2 ",   " 2 ",   " 1 ",   " 2 ",   " 2 ",     " 1 ",
    " 1 ",       " 3 ",     " 1 ",     " 2 ",   " 0 ",   " 345 ", " 15 ",  " 450 ",   " 250 ",
    "  Cy Rowe", " 1 ",     " 2 ",     " 0 ",   " 0 ",   " 1 ",   " 1 ",   " 2 ",     " 2 ",
    " 3 ",       " 3 ",     " 3 ",     " 1 ",   " 165 ", " 0 ",   " 199 ", " 0 ",     "al pine",
    " 1 ",       " 4 ",     " 0 ",     " 0 ",   " 1 ",   " 1 ",   " 4 ",   " 4 ",     " 4 ",
    " 4 ",       " 4 ",     " 1 ",     " 160 ", " 0 ",   " 150 ", " 0 ",   "Cy Rowe", " 1 ",
    " 2 ",       " 0 ",     " 0 ",     " 1 ",   " 1 ",   " 2 ",   " 2 ",   " 3 ",     " 3 ",
    " 3 ",       " 1 ",     " 165 ",   " 0 ",   " 240 ", " 0 ",
});

TEST_F(SeasonTest, SmallSeasonFilesByteForByte) {
  const ScoredRaces scored = Score({"WEEK01.STN", "WEEK03.STN"});
  EXPECT_EQ(scored.total_races, 2);
  EXPECT_EQ(scored.bonus_awarded, 15);
  EXPECT_EQ(ReadFile("RACE1.TXT"), kRace1);
  EXPECT_EQ(ReadFile("RACE2.TXT"), kRace2);

  const SeasonTable season = AccumulateSeason(files(), scored.total_races);
  EXPECT_EQ(ReadFile("SEASON.TXT"), kSeason);
  // Case and leading blanks keep drivers apart; "Running  " and "running"
  // are not running.
  ASSERT_EQ(season.DriverCount(), 5);
  EXPECT_EQ(season.rows[2].driver_name, "  Cy Rowe");
  EXPECT_EQ(season.total_laps, 450);
  EXPECT_EQ(LoadSeason(files()), season);
}

// A race row as a race file holds it, with the points of its position.
RaceRow Result(const char* name, int start, int finish, int laps_run, int laps_led,
               const char* status) {
  RaceRow row;
  row.driver_name = name;
  row.start_pos = static_cast<int16_t>(start);
  row.finish_pos = static_cast<int16_t>(finish);
  row.race_points = RacePointsFor(finish);
  row.race_bonus = laps_led > 0 ? 5 : 0;
  row.laps_run = static_cast<int16_t>(laps_run);
  row.laps_led = static_cast<int16_t>(laps_led);
  row.status = status;
  return row;
}

TEST_F(SeasonTest, EveryStatisticOfADriverListedTwicePerRace) {
  // Race 1 has two rows at position 1, race 2 none.
  WriteFile("RACE1.TXT", RaceFileText({
                             Result("Al Pine", 5, 6, 190, 3, "running"),
                             Result("Bo Dart", 2, 1, 200, 0, "Running"),
                             Result("Al Pine", 1, 5, 180, 0, "Running"),
                             Result("Bo Dart", 3, 1, 50, 0, "Engine"),
                         }));
  WriteFile("RACE2.TXT", RaceFileText({
                             Result("Cy Rowe", 4, 5, 300, 0, "Running"),
                             Result("Al Pine", 12, 10, 120, 0, ""),
                             Result("Di Vane", 8, 10, 100, 0, "Running"),
                             Result("Ed Ward", 9, 11, 100, 0, "Running"),
                             Result("Al Pine", 7, 11, 0, 0, "Running "),
                         }));
  const SeasonTable season = AccumulateSeason(files(), 2);
  const SeasonRow al_pine{.driver_name = "Al Pine",
                          .starts = 4,
                          .start_sum = 25,
                          .poles = 1,
                          .wins = 0,
                          .top5s = 1,
                          .top10s = 3,
                          .best_start = 1,
                          .worst_start = 12,
                          .finish_sum = 32,
                          .best_finish = 5,
                          .worst_finish = 11,
                          .dnfs = 3,
                          .points = 150 + 155 + 134 + 130,
                          .bonus_points = 5,
                          .laps_run = 490,
                          .laps_led = 3};
  const SeasonRow bo_dart{.driver_name = "Bo Dart",
                          .starts = 2,
                          .start_sum = 5,
                          .poles = 0,
                          .wins = 2,
                          .top5s = 2,
                          .top10s = 2,
                          .best_start = 2,
                          .worst_start = 3,
                          .finish_sum = 2,
                          .best_finish = 1,
                          .worst_finish = 1,
                          .dnfs = 1,
                          .points = 350,
                          .bonus_points = 0,
                          .laps_run = 250,
                          .laps_led = 0};
  ASSERT_EQ(season.DriverCount(), 5);
  EXPECT_EQ(season.rows[0], al_pine);
  EXPECT_EQ(season.rows[1], bo_dart);
  EXPECT_EQ(season.total_laps, 250);  // both winners of race 1, nobody of race 2
  // Drivers of one race: finishing 5th is a top 5 and a top 10, 10th only a
  // top 10, 11th neither.
  const struct {
    const char* name;
    int top5s, top10s;
  } new_rows[] = {{"Cy Rowe", 1, 1}, {"Di Vane", 0, 1}, {"Ed Ward", 0, 0}};
  for (int i = 0; i < 3; ++i) {
    const SeasonRow& row = season.rows[2 + i];
    EXPECT_EQ(row.driver_name, new_rows[i].name);
    EXPECT_EQ(row.top5s, new_rows[i].top5s) << row.driver_name;
    EXPECT_EQ(row.top10s, new_rows[i].top10s) << row.driver_name;
  }
}

TEST_F(SeasonTest, RaceFileNumberAndEmptyStatusLines) {
  EXPECT_EQ(RaceFileText({Result("  Di Vane", -3, 0, 0, 0, "")}),
            CrLfLines({"  Di Vane", "-3 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", ""}));
}

// Every name reads back from the working files exactly: a name that code
// page 437 holds as its own bytes, one it lacks a character of (in UTF-8
// behind a byte-order mark), and one whose code page 437 bytes would begin
// with that mark.
TEST_F(SeasonTest, WorkingFilesGiveEveryNameBack) {
  const std::vector<RaceRow> rows = {Result("Jos\u00e9", 1, 1, 175, 10, "Running"),
                                     Result("Dvo\u0159\u00e1k", 2, 2, 170, 0, "Running"),
                                     Result("\u2229\u2557\u2510x", 3, 3, 165, 0, "\u0160ok")};
  const std::string text = RaceFileText(rows);
  EXPECT_EQ(text.substr(0, 6), "Jos\x82\r\n");
  EXPECT_NE(text.find("\r\n\xEF\xBB\xBF\u2229\u2557\u2510x\r\n"), std::string::npos);
  RaceFileReader reader(text);
  for (const RaceRow& row : rows) {
    RaceRow read;
    ASSERT_TRUE(reader.ReadRow(read));
    EXPECT_EQ(read.driver_name, row.driver_name);
    EXPECT_EQ(read.status, row.status);
  }
  WriteFile("RACE1.TXT", text);
  const SeasonTable season = AccumulateSeason(files(), 1);
  EXPECT_EQ(ParseSeasonFile(SeasonFileText(season)), season);
  EXPECT_EQ(season.rows.at(1).driver_name, "Dvo\u0159\u00e1k");
}

TEST_F(SeasonTest, RaceWithoutDriversCountsAndIsEmpty) {
  const ScoredRaces scored = Score({"WEEK01.STN", "NODRIVER.STN", "WEEK03.STN"});
  EXPECT_EQ(scored.total_races, 3);
  EXPECT_EQ(scored.bonus_awarded, 15);
  EXPECT_EQ(ReadFile("RACE2.TXT"), "");
  EXPECT_EQ(ReadFile("RACE3.TXT"), kRace2);

  const SeasonTable season = AccumulateSeason(files(), 3);
  EXPECT_EQ(season.total_races, 3);
  EXPECT_EQ(season.DriverCount(), 5);
  EXPECT_EQ(ReadFile("SEASON.TXT").substr(0, 5), " 3 \r\n");
}

TEST_F(SeasonTest, SeasonWithoutAnyDriver) {
  const ScoredRaces scored = Score({"NODRIVER.STN"});
  EXPECT_EQ(scored.bonus_awarded, 5);  // the second step gives to the empty row 1
  const SeasonTable season = AccumulateSeason(files(), scored.total_races);
  EXPECT_EQ(season.DriverCount(), 0);
  EXPECT_EQ(ReadFile("SEASON.TXT"), CrLfLines({" 1 ", " 0 "}));
  EXPECT_EQ(LoadSeason(files()), season);
}

TEST_F(SeasonTest, OnlyTheRacesOfThisCalculationAreRead) {
  WriteFile("RACE2.TXT", "left from an earlier calculation");
  Score({"WEEK03.STN"});
  EXPECT_EQ(ReadFile("RACE1.TXT"), kRace2);
  EXPECT_EQ(AccumulateSeason(files(), 1).DriverCount(), 3);
}

TEST_F(SeasonTest, ScoringErrors) {
  WriteFile("HISTORY.TXT", CrLfLines({"WEEK01.STN", "GONE.STN"}));
  CopyFixture("WEEK01.STN");
  EXPECT_EQ(ErrorCodeOf([&] { ScoreRaces(files(), 2); }), kFileNotFound);
  EXPECT_EQ(ReadFile("RACE1.TXT"), kRace1);  // written before the failure

  WriteFile("HISTORY.TXT", CrLfLines({"WEEK01.STN"}));
  EXPECT_EQ(ErrorCodeOf([&] { ScoreRaces(files(), 2); }), kInputPastEnd);

  std::string laps = " 1   1       Al Pine";
  laps.resize(38, ' ');
  WriteFile("BIG.STN", CrLfLines({"", "", "", "Str      Driver", laps + " 40000"}));
  WriteFile("HISTORY.TXT", CrLfLines({"BIG.STN"}));
  EXPECT_EQ(ErrorCodeOf([&] { ScoreRaces(files(), 1); }), kOverflow);
}

// In a season long enough to be scored on several threads, a race that
// fails still stops the calculation at its own step: the race files before
// it are written, none from it on.
TEST_F(SeasonTest, ALongSeasonStopsAtTheRaceThatFails) {
  CopyFixture("WEEK01.STN");
  std::string laps = " 1   1       Al Pine";
  laps.resize(38, ' ');
  WriteFile("BIG.STN", CrLfLines({"", "", "", "Str      Driver", laps + " 40000"}));
  const struct {
    const char* file;
    int code;
  } cases[] = {{"GONE.STN", kFileNotFound}, {"BIG.STN", kOverflow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> history(150, "WEEK01.STN");
    history[99] = c.file;
    WriteFile("HISTORY.TXT", CrLfLines(history));
    for (int race = 1; race <= 150; ++race) files().RemoveIfExists(RaceFileName(race));
    EXPECT_EQ(ErrorCodeOf([&] { ScoreRaces(files(), 150); }), c.code);
    EXPECT_EQ(ReadFile("RACE99.TXT"), kRace1);
    EXPECT_FALSE(files().Exists("RACE100.TXT"));
    EXPECT_FALSE(files().Exists("RACE150.TXT"));
  }
}

// The detail of the error 6 that `operation` throws; empty when it throws
// none or another.
template <class Operation>
std::string OverflowDetail(Operation&& operation) {
  try {
    operation();
  } catch (const RunError& error) {
    if (error.code() == kOverflow) return error.detail();
  }
  return {};
}

// A figure of the league's rules beyond 16 bits names the driver, the value
// and the race: the report's calculation by the standings file, the window's
// by the file it was reading.
TEST_F(SeasonTest, OverflowsOfTheRulesNameTheDriverTheValueAndTheRace) {
  CopyFixture("WEEK01.STN");  // Al Pine 1st, led 150; Bo Dart 2nd from the pole, led 50
  const struct {
    const char* rules;
    const char* detail;
  } cases[] = {
      {"[points]\nled_a_lap = 30000\nled_most_laps = 5000\n",
       "Al Pine: race bonus 35000 passes -32768..32767"},
      {"[points]\nled_a_lap = 0\nled_most_laps = 20000\n[races]\nWEEK01 = { multiplier = 2 }\n",
       "Al Pine: race bonus 40000 passes -32768..32767"},
      {"[points]\npositions = [20000]\n[races]\nWEEK01 = { multiplier = 2 }\n",
       "Al Pine: race points 40000 passes -32768..32767"},
      {"[points]\nled_a_lap = 20000\nled_most_laps = 0\n",
       "bonus awarded 40000 passes -32768..32767"},
  };
  for (const auto& c : cases) {
    const Rules rules = ParseRules(c.rules);
    EXPECT_EQ(OverflowDetail([&] { ComputeSeason(files(), {"WEEK01"}, rules); }),
              std::string(c.detail) + " in WEEK01.STN");
    WriteFile("HISTORY.TXT", CrLfLines({"WEEK01.STN"}));
    EXPECT_EQ(OverflowDetail([&] { ScoreRaces(files(), 1, rules); }),
              std::string(c.detail) + ", reading WEEK01.STN in " + files().DataDir());
  }
  const Rules adjusted = ParseRules("[drivers]\n\"Bo Dart\" = { adjustment = 32767 }\n");
  EXPECT_EQ(OverflowDetail([&] { ComputeSeason(files(), {"WEEK01"}, adjusted); }),
            "Bo Dart: adjusted points 32937 passes -32768..32767");
}

RaceRow Row(const char* name, int points, int bonus) {
  RaceRow row;
  row.driver_name = name;
  row.start_pos = 1;
  row.finish_pos = 2;
  row.race_points = static_cast<int16_t>(points);
  row.race_bonus = static_cast<int16_t>(bonus);
  row.status = "Running";
  return row;
}

TEST_F(SeasonTest, PointsAndBonusUpTo32766) {
  WriteRaces({Row("Al Pine", 32000, 0), Row("Al Pine", 700, 66)});
  const SeasonTable season = AccumulateSeason(files(), 2);
  EXPECT_EQ(season.rows[0].SeasonTotal(), 32766);

  WriteRaces({Row("Al Pine", 32000, 0), Row("Al Pine", 700, 67)});
  EXPECT_EQ(ErrorCodeOf([&] { AccumulateSeason(files(), 2); }), kOverflow);
  // SEASON.TXT still holds the accepted season.
  EXPECT_EQ(LoadSeason(files()), season);

  // A new row is not tested against the limit.
  WriteRaces({Row("Al Pine", 32000, 767)});
  EXPECT_EQ(AccumulateSeason(files(), 1).rows[0].SeasonTotal(), 32767);
}

TEST_F(SeasonTest, EveryStatisticStaysWithin16Bits) {
  const auto with = [](auto set) {
    RaceRow row = Row("Al Pine", 0, 0);
    set(row);
    return row;
  };
  const struct {
    const char* what;
    RaceRow first, second;
  } cases[] = {
      {"StartSum", with([](RaceRow& r) { r.start_pos = 30000; }),
       with([](RaceRow& r) { r.start_pos = 2768; })},
      {"StartSum below", with([](RaceRow& r) { r.start_pos = -30000; }),
       with([](RaceRow& r) { r.start_pos = -2769; })},
      {"FinishSum", with([](RaceRow& r) { r.finish_pos = 32000; }),
       with([](RaceRow& r) { r.finish_pos = 768; })},
      {"LapsRun", with([](RaceRow& r) { r.laps_run = 32000; }),
       with([](RaceRow& r) { r.laps_run = 768; })},
      {"LapsLed", with([](RaceRow& r) { r.laps_led = 32767; }),
       with([](RaceRow& r) { r.laps_led = 1; })},
      {"TotalLaps", with([](RaceRow& r) {
         r.finish_pos = 1;
         r.laps_run = 20000;
       }),
       with([](RaceRow& r) {
         r.driver_name = "Bo Dart";
         r.finish_pos = 1;
         r.laps_run = 12768;
       })},
  };
  for (const auto& c : cases) {
    WriteRaces({c.first, c.second});
    EXPECT_EQ(ErrorCodeOf([&] { AccumulateSeason(files(), 2); }), kOverflow) << c.what;
  }

  // One less is accepted.
  WriteRaces({with([](RaceRow& r) {
                r.laps_run = 32000;
                r.finish_pos = 1;
              }),
              with([](RaceRow& r) { r.laps_run = 767; })});
  const SeasonTable season = AccumulateSeason(files(), 2);
  EXPECT_EQ(season.rows[0].laps_run, 32767);
  EXPECT_EQ(season.total_laps, 32000);
}

TEST_F(SeasonTest, CountersStayWithin16Bits) {
  // 32767 starts (each a top-5 finish) in one race file, then one more.
  RaceRow row = Row("Al Pine", 0, 0);
  row.start_pos = 0;
  row.finish_pos = 0;
  std::string race;
  for (int i = 0; i < 32767; ++i) race += RaceFileText({row});
  WriteFile("RACE1.TXT", race);
  const SeasonTable season = AccumulateSeason(files(), 1);
  EXPECT_EQ(season.rows[0].starts, 32767);
  EXPECT_EQ(season.rows[0].top5s, 32767);
  WriteFile("RACE2.TXT", RaceFileText({row}));
  EXPECT_EQ(ErrorCodeOf([&] { AccumulateSeason(files(), 2); }), kOverflow);
}

QM_FALSE_RESTRICT_BEGIN  // "literal" + std::string at -O3
TEST_F(SeasonTest, AtMost500Drivers) {
  std::string race;
  for (int i = 0; i < kMaxRows; ++i)
    race += RaceFileText({Row(("D" + std::to_string(i)).c_str(), 0, 0)});
  WriteFile("RACE1.TXT", race);
  WriteFile("RACE2.TXT", RaceFileText({Row("D7", 0, 0)}));
  EXPECT_EQ(AccumulateSeason(files(), 2).DriverCount(), kMaxRows);
  EXPECT_EQ(LoadSeason(files()).DriverCount(), kMaxRows);
  WriteFile("RACE2.TXT", RaceFileText({Row("D500", 0, 0)}));
  EXPECT_EQ(ErrorCodeOf([&] { AccumulateSeason(files(), 2); }), kOverflow);

  // A season file of 501 rows is refused the same way on reading.
  SeasonTable too_many = LoadSeason(files());
  too_many.rows.push_back(too_many.rows.back());
  WriteFile("SEASON.TXT", SeasonFileText(too_many));
  EXPECT_EQ(ErrorCodeOf([&] { LoadSeason(files()); }), kOverflow);
}
QM_FALSE_RESTRICT_END

TEST_F(SeasonTest, TruncatedOrMissingFilesAreErrors) {
  WriteFile("RACE1.TXT", kRace1.substr(0, kRace1.size() - 8));  // ends inside a row
  EXPECT_EQ(ErrorCodeOf([&] { AccumulateSeason(files(), 1); }), kInputPastEnd);
  EXPECT_FALSE(FileExists("SEASON.TXT"));
  WriteFile("RACE1.TXT", kRace1);
  EXPECT_EQ(ErrorCodeOf([&] { AccumulateSeason(files(), 2); }), kFileNotFound);

  EXPECT_EQ(ErrorCodeOf([&] { LoadSeason(files()); }), kFileNotFound);
  WriteFile("SEASON.TXT", kSeason.substr(0, kSeason.size() - 7));
  EXPECT_EQ(ErrorCodeOf([&] { LoadSeason(files()); }), kInputPastEnd);
  WriteFile("SEASON.TXT", " 2 \r\n");
  EXPECT_EQ(ErrorCodeOf([&] { LoadSeason(files()); }), kInputPastEnd);
}

TEST_F(SeasonTest, LoadSeasonKeepsFileOrder) {
  WriteFile("SEASON.TXT", kSeason);
  const SeasonTable season = LoadSeason(files());
  EXPECT_EQ(season.total_races, 2);
  EXPECT_EQ(season.total_laps, 450);
  ASSERT_EQ(season.DriverCount(), 5);
  EXPECT_EQ(season.rows[4].driver_name, "Cy Rowe");
  EXPECT_EQ(season.rows[4].laps_run, 240);
  EXPECT_EQ(SeasonFileText(season), kSeason);
}

// A race a reader filled: its rows as given, and whether its file records
// laps led.
RaceSource ReaderRace(std::string name, std::vector<RaceRow> rows, bool laps_led_known = true) {
  return {std::move(name), "", [rows](std::string_view) { return rows; }, laps_led_known, true};
}

// One car that finished `finish`th from `start` (0: not known).
std::vector<RaceRow> OneCar(const std::string& name, int16_t start, int16_t finish) {
  RaceRow row;
  row.driver_name = name;
  row.start_pos = start;
  row.finish_pos = finish;
  row.status = "Running";
  return {row};
}

TEST(ReaderRaces, ARaceWithoutLapsLedAwardsNoLapLeaderBonus) {
  Rules rules;
  rules.points.pole = 2;
  std::vector<RaceRow> rows(2);
  for (int16_t at = 0; at < 2; ++at) {
    rows[at].driver_name = at == 0 ? "A" : "B";
    rows[at].start_pos = rows[at].finish_pos = static_cast<int16_t>(at + 1);
    rows[at].status = "Running";
  }
  const ComputedSeason season =
      ComputeSeason({ReaderRace("known", rows, true), ReaderRace("unknown", rows, false)}, rules);
  // Row 1 earns led-most-laps in the first race only, when nobody led;
  // the pole counts in both.
  EXPECT_EQ(season.races[0].bonus_awarded, 5 + 2);
  EXPECT_EQ(season.races[1].bonus_awarded, 2);
  EXPECT_EQ(season.scored.bonus_allowed, (5 + 5 + 2) + 2);
  EXPECT_EQ(season.league.table.rows.at(0).bonus_points, 5 + 2 + 2);
}

TEST(ReaderRaces, AStartNotKnownCountsAsAStartButNotInTheStartingPositions) {
  // A: a sim's start 0, then starts 3 and 5. B: only a sim's start 0.
  // C: a standings file's start 0 keeps counting as a position.
  const RaceSource standings{"C.STN", "", [](std::string_view) { return OneCar("C", 0, 1); }};
  const ComputedSeason season = ComputeSeason(
      {ReaderRace("r1", OneCar("A", 0, 2)), ReaderRace("r2", OneCar("A", 3, 1)),
       ReaderRace("r3", OneCar("A", 5, 1)), ReaderRace("r4", OneCar("B", 0, 1)), standings},
      Rules{});
  const std::vector<SeasonRow>& rows = season.league.table.rows;
  ASSERT_EQ(rows.size(), 3u);
  struct Expected {
    int16_t starts, unknown, start_sum, best, worst, divisor;
  };
  const Expected expected[] = {{3, 1, 8, 3, 5, 2}, {1, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}};
  for (size_t at = 0; at < rows.size(); ++at) {
    const SeasonRow& row = rows[at];
    SCOPED_TRACE(row.driver_name);
    EXPECT_EQ(row.starts, expected[at].starts);
    EXPECT_EQ(row.unknown_starts, expected[at].unknown);
    EXPECT_EQ(row.start_sum, expected[at].start_sum);
    EXPECT_EQ(row.best_start, expected[at].best);
    EXPECT_EQ(row.worst_start, expected[at].worst);
    EXPECT_EQ(AverageDivisor(row, &SeasonRow::start_sum), expected[at].divisor);
    EXPECT_EQ(AverageDivisor(row, &SeasonRow::finish_sum), row.starts);
  }

  // SEASON.TXT carries the starts not known, after the rows, and reads them
  // back; a season without any is written as before.
  const std::string text = SeasonFileText(season.league.table);
  EXPECT_EQ(ParseSeasonFile(text), season.league.table);
  SeasonTable known = season.league.table;
  known.rows.resize(1);
  known.rows[0].unknown_starts = 0;
  const std::string plain = SeasonFileText(known);
  EXPECT_EQ(text.substr(0, plain.size()), plain);
  EXPECT_EQ(ParseSeasonFile(plain), known);
  EXPECT_EQ(plain.find("\r\n\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n\r\n"), std::string::npos);
}

}  // namespace
}  // namespace qm
