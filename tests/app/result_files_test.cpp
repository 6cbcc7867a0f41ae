// The sims' result files of a season folder, beside its standings files:
// `quillmark races` lists them, `quillmark report` scores them as races of
// the one season, and a bad file is left out with its reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/season_dir.h"
#include "tests/support/clicks.h"

namespace qm::testing {
namespace {

std::string Fixture(const std::string& path) {
  std::ifstream in(std::string(QM_TEST_DATA) + "/readers/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An rFactor 2 file of two races, an iRacing file of a heat and a feature,
// an Assetto Corsa race with its qualifying file, and one standings file.
void WriteMixedFolder(const SeasonDir& dir) {
  dir.Write("race_weekend.xml", Fixture("rfactor2/race_weekend.xml"));
  dir.Write("iracing-result-52110.json", Fixture("iracing/heat_event.json"));
  dir.Write("2024_5_4_19_50_QUALIFY.json", Fixture("ac/2024_5_4_19_50_QUALIFY.json"));
  dir.Write("2024_5_4_20_15_RACE.json", Fixture("ac/2024_5_4_20_15_RACE.json"));
  dir.Write("M01.STN", StandingsFile({{1, 1, "Ben Smith", 10, 10}, {2, 2, "Cara Lind", 10, 0}}));
  dir.Write("notes.md", "# the league's notes\n");
}

std::vector<std::string> RaceNames(const nlohmann::json& season) {
  std::vector<std::string> names;
  for (const auto& race : season["races"]) names.push_back(race["file"]);
  return names;
}

TEST(ResultFiles, TheRacesCommandListsEveryRaceThenTheFilesLeftOut) {
  SeasonDir dir;
  WriteMixedFolder(dir);
  dir.Write("SEASON.TXT", "the program's own\r\n");  // never offered to the readers
  const SeasonDir::Outcome run = dir.Run("races");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      run.out,
      "2024_5_4_20_15_RACE: Assetto Corsa, RACE, 5 cars, ks_brands_hatch, 2024-05-04T20:15\n"
      "iracing-result-52110 HEAT 1: iRacing JSON, HEAT 1, 3 cars, "
      "Lime Rock Park - Classic, 2024-03-09T19:00:00\n"
      "iracing-result-52110 FEATURE: iRacing JSON, FEATURE, 3 cars, "
      "Lime Rock Park - Classic, 2024-03-09T19:00:00\n"
      "race_weekend Race: rFactor 2, Race, 4 cars, Silverstone National, "
      "2019-08-06T22:25:56\n"
      "race_weekend Race2: rFactor 2, Race2, 2 cars, Silverstone National, "
      "2019-08-06T22:45:00\n"
      "left out: notes.md: not a result file of a known sim\n"
      "left out: 2024_5_4_19_50_QUALIFY.json: no race session (qualifying, read for grids)\n");
  EXPECT_EQ(dir.Run("races -C missing").status, 1);
  EXPECT_EQ(dir.Run("races extra").status, 2);
}

TEST(ResultFiles, TheReportScoresResultRacesAndStandingsFilesInNameOrder) {
  SeasonDir dir;
  WriteMixedFolder(dir);
  const SeasonDir::Outcome all = dir.Run("report -f json");
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.err, "");
  EXPECT_EQ(RaceNames(nlohmann::json::parse(dir.Read("season.json"))),
            (std::vector<std::string>{"2024_5_4_20_15_RACE", "iracing-result-52110 HEAT 1",
                                      "iracing-result-52110 FEATURE", "M01.STN",
                                      "race_weekend Race", "race_weekend Race2"}));

  // RACE arguments and [races] keys take the full name in any case (a key
  // that names no race scored would warn).
  dir.Write("quillmark.toml", "[races]\n\"RACE_WEEKEND RACE2\" = { multiplier = 3 }\n");
  const SeasonDir::Outcome chosen =
      dir.Run("report -f json 'race_weekend race2' m01 'IRACING-RESULT-52110 feature'");
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_EQ(chosen.err, "");
  const nlohmann::json season = nlohmann::json::parse(dir.Read("season.json"));
  EXPECT_EQ(RaceNames(season), (std::vector<std::string>{"race_weekend Race2", "M01.STN",
                                                         "iracing-result-52110 FEATURE"}));
  EXPECT_EQ(dir.Run("report -f json 'race_weekend'").status, 2);
}

TEST(ResultFiles, ABadFileIsLeftOutWithItsPlaceAndTheSeasonGoesOn) {
  SeasonDir dir;
  const std::string race = Fixture("ac/2024_5_4_20_15_RACE.json");
  dir.Write("2024_5_4_20_15_RACE.json", race);
  dir.Write("cut.json", race.substr(0, 2000));
  const std::string warning =
      "quillmark: warning: cut.json: offset 2000: the file ends early; "
      "left out\n";
  const SeasonDir::Outcome run = dir.Run("report -f json");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, warning);
  EXPECT_EQ(RaceNames(nlohmann::json::parse(dir.Read("season.json"))),
            std::vector<std::string>{"2024_5_4_20_15_RACE"});
  EXPECT_NE(dir.Run("races").out.find("left out: cut.json: offset 2000: the file ends early\n"),
            std::string::npos);
  // The window offers the other race alone and says why on stderr.
  std::string errors;
  ASSERT_EQ(dir.RunScript("grid offered.grid\n" + std::string(kSelectAll) + kCalculate, &errors),
            3);
  EXPECT_EQ(errors, "quillmark: left out: cut.json: offset 2000: the file ends early\n");
  EXPECT_EQ(dir.GridLines("offered.grid").at(3).substr(0, 20), " 2024_5~1           ");
  EXPECT_EQ(dir.Read("HISTORY.TXT"), "2024_5_4_20_15_RACE\r\n");

  // With no race left the report fails.
  std::filesystem::remove(dir.path() + "/2024_5_4_20_15_RACE.json");
  const SeasonDir::Outcome none = dir.Run("report -f json");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, warning + "quillmark: no race in " + dir.path() + "\n");
}

// A season holds 500 races: beyond them, standings files and result races
// together, the first 500 by name are offered and the rest said once on
// stderr, in the window as in the report.
TEST(ResultFiles, TheFirstFiveHundredRacesByNameAreOffered) {
  SeasonDir dir;
  // A hundred drivers, so that no total passes its limit.
  for (int i = 1; i <= 499; ++i) {
    dir.Write("R" + std::to_string(1000 + i) + ".STN",
              StandingsFile({{1, 1, "Driver " + std::to_string(i % 100), 10, 1}}));
  }
  dir.Write("zz-event.json", Fixture("iracing/heat_event.json"));  // HEAT 1, FEATURE
  const std::string message =
      "quillmark: 501 races found in standings and result files; only the first 500 by name are "
      "offered\n";
  const SeasonDir::Outcome report = dir.Run("report -f json -o out");
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.err, message);
  const std::vector<std::string> names =
      RaceNames(nlohmann::json::parse(dir.Read("out/season.json")));
  ASSERT_EQ(names.size(), 500u);
  EXPECT_EQ(names.back(), "zz-event HEAT 1");

  std::string errors;
  ASSERT_EQ(
      dir.RunScript(std::string(kSelectAll) + kCalculate + kNewFiles + kSelectAll + kCalculate,
                    &errors),
      3);
  EXPECT_EQ(errors, message);
  EXPECT_TRUE(dir.Exists("RACE500.TXT"));
  EXPECT_FALSE(dir.Exists("RACE501.TXT"));
}

// A real file of every sim that has one (their licences beside them) is one
// season, scored alike by the window's Save All and by the report.
TEST(ResultFiles, RealFilesOfEverySimScoreAlikeInTheWindowAndTheReport) {
  SeasonDir dir;
  for (const char* path : {"ac/real/2015_10_17_9_49_RACE.json", "acc/real/191003_235558_R.json",
                           "ams2/real/practice.and.race.json", "raceroom/real/log.with.race2.json",
                           "rfactor2/real/race.xml", "iracing/real/iracing-result-36788868.json"}) {
    const std::string relative = path;
    dir.Write(relative.substr(relative.rfind('/') + 1), Fixture(relative));
  }
  dir.Write("quillmark.toml", "[export]\nformats = [\"json\"]\n");
  const SeasonDir::Outcome report = dir.Run("report -f json -o out");
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.err, "");
  std::string errors;
  ASSERT_EQ(dir.RunScript(std::string(kSelectAll) + kCalculate + kSaveAll, &errors), 3) << errors;
  EXPECT_EQ(dir.Read("season.json"), dir.Read("out/season.json"));

  const nlohmann::json season = nlohmann::json::parse(dir.Read("out/season.json"));
  std::vector<std::string> races;
  for (const auto& race : season["races"]) {
    races.push_back(race["file"].get<std::string>() + ": " + race["winner"].get<std::string>() +
                    ", " + std::to_string(race["entries"].get<int>()) + " cars");
  }
  EXPECT_EQ(races, (std::vector<std::string>{
                       "191003_235558_R: Andrea Mel, 3 cars",
                       "2015_10_17_9_49_RACE: Andrea Sorlini, 10 cars",
                       "iracing-result-36788868: Dave N, 17 cars",
                       "log.with.race2 Race: Andrea Sogni, 6 cars",
                       "log.with.race2 Race2: Daniele Ri, 6 cars",
                       "practice.and.race: DragiGus, 5 cars",
                       "race: Malek1th, 5 cars",
                   }));
}

// A race's column in standings.csv and its caption on the page are its full
// name, a dot in a sim's file name kept; a standings file's without ".STN".
TEST(ResultFiles, TheRaceColumnsNameADottedRaceInFull) {
  SeasonDir dir;
  dir.Write("round.1.xml", Fixture("rfactor2/race_weekend.xml"));
  dir.Write("Week.2.STN", StandingsFile({{1, 1, "Ben Smith", 10, 10}, {2, 2, "Cara Lind", 10, 0}}));
  const SeasonDir::Outcome run = dir.Run("report -f csv,html");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string standings = dir.Read("standings.csv");
  EXPECT_NE(standings.find(",round.1 Race,round.1 Race2,Week.2\r\n"), std::string::npos)
      << standings.substr(0, standings.find('\n'));
  EXPECT_NE(dir.Read("season.html").find("round.1 Race2"), std::string::npos);
}

// The races of one file are offered as they ran, their aliases numbered in
// that order: the heat before the feature.
TEST(ResultFiles, TheAliasesOfAFilesRacesCountInTheOrderTheyRan) {
  SeasonDir dir;
  dir.Write("iracing-result-52110.json", Fixture("iracing/heat_event.json"));
  ASSERT_EQ(dir.RunScript("grid offered.grid\n" + std::string(kSelectAll) + kCalculate), 3);
  EXPECT_EQ(dir.GridLines("offered.grid").at(3).substr(0, 20), " IRACIN~1  IRACIN~2 ");
  EXPECT_EQ(dir.Read("HISTORY.TXT"),
            "iracing-result-52110 HEAT 1\r\niracing-result-52110 FEATURE\r\n");
}

// An iRacing race: one row per car, {cust_id, name, start, laps led}, in
// finishing order, each of 3 laps.
struct IracingCar {
  int id;
  std::string name;
  int start;
  int laps_led;
};
std::string IracingRace(const std::vector<IracingCar>& cars) {
  std::string results;
  for (size_t at = 0; at < cars.size(); ++at) {
    const IracingCar& car = cars[at];
    results += (at > 0 ? "," : "") + std::string("{\"cust_id\": ") + std::to_string(car.id) +
               ", \"display_name\": \"" + car.name +
               "\", \"finish_position\": " + std::to_string(at) +
               ", \"starting_position\": " + std::to_string(car.start - 1) +
               ", \"laps_complete\": 3, \"laps_lead\": " + std::to_string(car.laps_led) +
               ", \"reason_out\": \"Running\"}";
  }
  return R"({"session_results": [{"simsession_type_name": "Race", "simsession_name": "RACE",
             "results": [)" +
         results + "]}]}";
}

// A file of the folder that cannot be read (a user's private notes) is no
// race: the season of the other files goes on, in the report and the window.
TEST(ResultFiles, AnUnreadableFileIsLeftOutAndTheSeasonGoesOn) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
  SeasonDir dir;
  dir.Write("M01.STN", StandingsFile({{1, 1, "Ben Smith", 10, 10}, {2, 2, "Cara Lind", 10, 0}}));
  dir.Write("private.json", "{}");
  std::filesystem::permissions(dir.path() + "/private.json", std::filesystem::perms::none);
  const SeasonDir::Outcome run = dir.Run("report -f txt");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("private.json"), std::string::npos) << run.err;
  EXPECT_EQ(dir.RunScript(std::string(kSelectAll) + kCalculate + kResultsExit), 0);
}

TEST(ResultFiles, AMixedSeasonAgreesWithTheSameSeasonInStandingsFiles) {
  // Driver 7 races as "Ann Old" first and "Ann New" last: one driver, under
  // the later name; a standings file joins her by that name.
  SeasonDir sims;
  sims.Write("r1.json", IracingRace({{7, "Ann Old", 2, 3}, {8, "Bo", 1, 0}}));
  sims.Write("r2.json", IracingRace({{8, "Bo", 2, 1}, {7, "Ann New", 1, 2}}));
  SeasonDir standings;
  standings.Write("R1.STN", StandingsFile({{1, 2, "Ann New", 3, 3}, {2, 1, "Bo", 3, 0}}));
  standings.Write("R2.STN", StandingsFile({{1, 2, "Bo", 3, 1}, {2, 1, "Ann New", 3, 2}}));
  for (const SeasonDir* dir : {&sims, &standings}) {
    dir->Write("M03.STN", StandingsFile({{1, 1, "Ann New", 3, 3}, {2, 2, "Cy", 3, 0}}));
    ASSERT_EQ(dir->Run("report -f json").status, 0) << dir->path();
  }
  const nlohmann::json from_sims = nlohmann::json::parse(sims.Read("season.json"));
  const nlohmann::json from_standings = nlohmann::json::parse(standings.Read("season.json"));
  EXPECT_EQ(RaceNames(from_sims), (std::vector<std::string>{"M03.STN", "r1", "r2"}));
  EXPECT_EQ(from_sims["standings"], from_standings["standings"]);
  EXPECT_EQ(from_sims["drivers"].size(), 3u);
}

// same_as joins names whichever file holds them: a sim's name to a
// standings file's, and the other way round.
TEST(ResultFiles, SameAsWorksOnTheNamesOfEveryFile) {
  struct Case {
    const char* rule;
    const char* driver;  // the name the two races count under
  };
  for (const Case& c : {Case{"\"Ann New\" = { same_as = \"A. New\" }", "A. New"},
                        Case{"\"A. New\" = { same_as = \"Ann New\" }", "Ann New"}}) {
    SCOPED_TRACE(c.rule);
    SeasonDir dir;
    dir.Write("r1.json", IracingRace({{7, "Ann New", 1, 3}, {8, "Bo", 2, 0}}));
    dir.Write("M03.STN", StandingsFile({{1, 1, "A. New", 3, 3}, {2, 2, "Bo", 3, 0}}));
    dir.Write("quillmark.toml", std::string("[drivers]\n") + c.rule + "\n");
    const SeasonDir::Outcome run = dir.Run("report -f json");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json season = nlohmann::json::parse(dir.Read("season.json"));
    ASSERT_EQ(season["drivers"].size(), 2u);
    EXPECT_EQ(season["drivers"][0]["driver"], c.driver);
    EXPECT_EQ(season["drivers"][0]["starts"], 2);
    EXPECT_EQ(season["drivers"][0]["wins"], 2);
  }
}

// The window offers a file's races beside the standings files, in name
// order, a long name by its alias; the races chosen, in any order, score as
// `quillmark report` scores the same races: every list that Save Selected and
// Save All write equals the report's.
TEST(ResultFiles, TheWindowOffersAndScoresResultRacesAsTheReportDoes) {
  struct Case {
    std::string clicks;  // on the selection screen
    std::string report;  // the same races for the report
  };
  const std::vector<Case> cases = {
      {kSelectAll, "report -f txt -o out"},
      {ClickFile(3) + ClickFile(1) + ClickFile(2),
       "report -f txt -o out 'race_weekend race2' m01 'RACE_WEEKEND RACE'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    SeasonDir dir;
    dir.Write("race_weekend.xml", Fixture("rfactor2/race_weekend.xml"));
    dir.Write("M01.STN", StandingsFile({{1, 1, "Ben Smith", 10, 10}, {2, 2, "Cara Lind", 10, 0}}));
    ASSERT_EQ(dir.Run(c.report).status, 0);
    std::string errors;
    ASSERT_EQ(dir.RunScript(
                  "grid offered.grid\n" + c.clicks + kCalculate + SaveEveryList() + kResultsExit,
                  &errors),
              0)
        << errors;
    const std::vector<std::string> offered = dir.GridLines("offered.grid");
    EXPECT_EQ(offered.at(3).substr(0, 32), " M01       RACE_W~1  RACE_W~2   ");
    EXPECT_NE(dir.Read("out/POINTS.TXT").find("Ben Smith"), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("out"))) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(dir.Read(name), dir.Read("out/" + name)) << name;
    }
  }
}

// A car's class and team come from the sim's file where the rules give the
// driver none. race_weekend Race: Jörg Müller (GT3, Smith & Sons Racing),
// Ben Smith (GT3, no team), Dan Quist (no class), Cara Lind (GT3); Race2 has
// neither. GT3 by class position: 10, 6, 4 (Dan's place is no GT3 place).
TEST(ResultFiles, ClassesAndTeamsComeFromTheFileWhereTheRulesGiveNone) {
  SeasonDir dir;
  dir.Write("race_weekend.xml", Fixture("rfactor2/race_weekend.xml"));
  dir.Write("quillmark.toml",
            "[points]\npositions = [10, 6, 4, 3]\nled_a_lap = 0\nled_most_laps = 0\n"
            "[teams]\nbest_per_race = 1\n[classes]\nscoring = \"class-position\"\n"
            "[classes.GT3]\npositions = [10, 6, 4, 3]\n");
  const SeasonDir::Outcome run = dir.Run("report -f csv");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");  // the race file's class is a class of the season
  EXPECT_EQ(dir.Read("classes.csv"),
            "class,position,driver,total_points,race_weekend Race,race_weekend Race2\r\n"
            "GT3,1,J\u00f6rg M\u00fcller,10,10,\r\nGT3,2,Ben Smith,6,6,\r\n"
            "GT3,3,Cara Lind,4,4,\r\n");
  EXPECT_EQ(dir.Read("teams.csv"),
            "position,team,total_points,drivers,race_weekend Race,race_weekend Race2\r\n"
            "1,Smith & Sons Racing,10,J\u00f6rg M\u00fcller,10,\r\n");
}

}  // namespace
}  // namespace qm::testing
