// A season of a sim's results and a standings file with the stewards'
// decisions, a minimum distance, a fastest-lap bonus and an adjustment's
// reason: the window and `quillmark report` write the same figures, and the
// exports carry what the decisions did.
#include <gtest/gtest.h>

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

// "race_weekend Race": Joerg Mueller 3 laps in 178.5 s (best lap 59.0 s), Ben
// Smith 3 laps in 179.2 s (59.2 s), Dan Quist 0 laps, Cara Lind 1 lap (62.0 s).
// Joerg's 5 seconds make 183.5 s: Ben wins, 10; Joerg 6, and his fastest lap
// 2. 34 % of 3 laps is 1: Cara is classified, 4; Dan not, 0. "Race2": Ben
// 10, Joerg 6, no lap times. M01.STN: Ben 10, Cara 6. Ben: 30 - 1 = 29;
// Joerg 12 + 2; Cara 10; Dan 0.
const char kRules[] =
    "[points]\n"
    "positions = [10, 6, 4, 3]\n"
    "led_a_lap = 0\n"
    "led_most_laps = 0\n"
    "fastest_lap = 2\n"
    "[season]\n"
    "classified_percent = 34\n"
    "[[races.\"race_weekend Race\".penalties]]\n"
    "driver = \"J\u00f6rg M\u00fcller\"\n"
    "seconds = 5\n"
    "reason = \"Track limits, turn 3\"\n"
    "[drivers]\n"
    "\"Ben Smith\" = { adjustment = -1, reason = \"Late entry\" }\n"
    "[export]\n"
    "formats = [\"csv\", \"json\", \"html\", \"xlsx\"]\n";

void WriteSeason(const SeasonDir& dir, const std::string& rules) {
  dir.Write("race_weekend.xml", Fixture("rfactor2/race_weekend.xml"));
  dir.Write("M01.STN", StandingsFile({{1, 1, "Ben Smith", 3, 3}, {2, 2, "Cara Lind", 3, 0}}));
  if (!rules.empty()) dir.Write("quillmark.toml", rules);
}

TEST(PenaltiesReport, TheWindowAndTheReportAgreeOnEveryFigure) {
  SeasonDir dir;
  WriteSeason(dir, kRules);
  const SeasonDir::Outcome report = dir.Run("report -f txt,csv,json,html,xlsx -o out");
  ASSERT_EQ(report.status, 0) << report.err;
  std::string errors;
  ASSERT_EQ(
      dir.RunScript(std::string(kSelectAll) + kCalculate + SaveEveryList() + kResultsExit, &errors),
      0)
      << errors;
  size_t compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("out"))) {
    const std::string name = entry.path().filename().string();
    if (name == "season.html") continue;  // titled by the folder's name
    EXPECT_EQ(dir.Read(name), dir.Read("out/" + name)) << name;
    ++compared;
  }
  // The text reports, the CSV files (penalties.csv among them), season.json
  // and the spreadsheet.
  EXPECT_EQ(compared, 19u);

  const nlohmann::json season = nlohmann::json::parse(dir.Read("out/season.json"));
  std::vector<std::string> standings;
  for (const auto& place : season["standings"]) {
    standings.push_back(place["driver"].get<std::string>() + " " +
                        std::to_string(place["total_points"].get<int>()));
  }
  EXPECT_EQ(standings, (std::vector<std::string>{"Ben Smith 29", "J\u00f6rg M\u00fcller 14",
                                                 "Cara Lind 10", "Dan Quist 0"}));
  EXPECT_EQ(season["standings"][0]["adjustment_reason"], "Late entry");
  EXPECT_EQ(season["standings"][1]["adjustment_reason"], nullptr);
  EXPECT_EQ(season["penalties"],
            nlohmann::json::parse(R"([{"race": 2, "driver": "J\u00f6rg M\u00fcller",
      "kind": "seconds", "amount": 5, "reason": "Track limits, turn 3"}])"));
  const nlohmann::json& race = season["races"][1];
  EXPECT_EQ(race["winner"], "Ben Smith");
  EXPECT_EQ(race["fastest_lap"],
            nlohmann::json::parse(
                R"({"driver": "J\u00f6rg M\u00fcller", "time_ms": 59000, "awarded": true})"));
  std::vector<std::string> before, after;
  for (const auto& place : race["classification"]["before"]) before.push_back(place["driver"]);
  for (const auto& place : race["classification"]["after"]) {
    after.push_back(place["driver"].get<std::string>() + " " + place["status"].get<std::string>());
  }
  EXPECT_EQ(before, (std::vector<std::string>{"J\u00f6rg M\u00fcller", "Ben Smith", "Dan Quist",
                                              "Cara Lind"}));
  EXPECT_EQ(after, (std::vector<std::string>{"Ben Smith Running", "J\u00f6rg M\u00fcller Running",
                                             "Cara Lind Accident", "Dan Quist Not classified"}));
  EXPECT_EQ(season["races"][0].count("classification"), 0u);  // M01 stands as its file has it
  EXPECT_EQ(season["races"][2]["fastest_lap"], nullptr);      // Race2 has no lap times
  EXPECT_EQ(dir.Read("out/penalties.csv"),
            "race,race_file,driver,kind,amount,reason\r\n"
            "2,race_weekend Race,J\u00f6rg M\u00fcller,seconds,5,\"Track limits, turn 3\"\r\n");

  if (Runs("/usr/bin/python3 -c 'import jsonschema'")) {
    const std::string schema = std::string(QM_TEST_DATA) + "/../../docs/season.schema.json";
    EXPECT_TRUE(Runs("/usr/bin/python3 -m jsonschema -i '" + dir.File("out/season.json") + "' '" +
                     schema + "'"));
  }
  if (Runs("/usr/bin/python3 -c 'import openpyxl'")) {
    int status = 0;
    const std::string checked =
        Shell("/usr/bin/python3 '" + std::string(QM_TEST_DATA) + "/../app/sheet_vs_csv.py' '" +
                  dir.File("out/season.xlsx") + "' '" + dir.File("out") + "' 2>&1",
              &status);
    EXPECT_EQ(status, 0) << checked;
    EXPECT_NE(checked.find("Penalties: Race|Race file|Driver|Kind|Amount|Reason"),
              std::string::npos)
        << checked;
  }
}

// The page lists the decisions of each race with their reasons, marks the
// fastest lap in the race's column, gives the adjustment's reason and sums
// the new rules up at its foot.
TEST(PenaltiesReport, ThePageShowsTheDecisionsTheFastestLapAndTheReasons) {
  SeasonDir dir;
  WriteSeason(dir, kRules);
  ASSERT_EQ(dir.Run("report -f html").status, 0);
  const std::string page = dir.Read("season.html");
  const std::string decisions =
      "<section id=\"decisions\">\n<h2>Stewards' decisions</h2>\n<h3>race_weekend Race</h3>\n"
      "<ul>\n<li>J\u00f6rg M\u00fcller: 5 seconds added (Track limits, turn 3)</li>\n</ul>\n"
      "</section>\n";
  for (const char* part : {
           decisions.c_str(),
           "<li>Ben Smith: penalty of 1 point (Late entry)</li>",
           "8 <small>(2, FL)</small>",
           "2 for the fastest lap.",
           "A car is classified when it runs 34% of the winner's laps.",
       }) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  // The race of the penalties keeps the multiplier 1, which the summary leaves unsaid.
  EXPECT_EQ(page.find("counts 1 time"), std::string::npos);
}

// A decision the season cannot take stops the window's calculation with its
// message, as it stops the report; the window then offers a fresh selection.
TEST(PenaltiesReport, ADecisionForADriverWithoutARowIsRefusedEverywhere) {
  SeasonDir dir;
  WriteSeason(dir, "[[races.M01.penalties]]\ndriver = \"Dan Quist\"\npositions = 1\n");
  const std::string message =
      "quillmark: quillmark.toml line 1: races.M01.penalties[0].driver: Dan Quist has no row in "
      "M01.STN\n";
  const SeasonDir::Outcome report = dir.Run("report -f txt");
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(report.err, message);
  EXPECT_FALSE(dir.Exists("POINTS.TXT"));
  std::string errors;
  EXPECT_EQ(dir.RunScript(std::string(kSelectAll) + kCalculate + kSelectionExit, &errors), 0);
  EXPECT_EQ(errors, message);
}

// A time penalty needs the race's total times; the message says which file
// lacks them.
TEST(PenaltiesReport, ATimePenaltyInARaceWithoutTimesIsRefusedWithItsReason) {
  const std::string penalty = "penalties = [{ driver = \"Ben Smith\", seconds = 5 }] }\n";
  const std::string prefix = "quillmark: quillmark.toml line 2: races.";
  const std::string results_race = "\"race_weekend Race2\"";
  for (const auto& [race, message] :
       {std::pair{results_race, results_race + ".penalties[0].seconds: race_weekend Race2 "
                                               "has no total race times in its result file"},
        std::pair{std::string("M01"), std::string("M01.penalties[0].seconds: M01.STN has no "
                                                  "total race times (a standings file has "
                                                  "none)")}}) {
    SeasonDir dir;
    WriteSeason(dir, "[races]\n" + race + " = { " + penalty);
    const SeasonDir::Outcome report = dir.Run("report -f txt");
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(report.err, prefix + message + "; give positions instead\n");
  }
}

// Every new key at its neutral value, and a reason without an adjustment,
// change no byte of any output.
TEST(PenaltiesReport, NeutralValuesChangeNoByte) {
  SeasonDir plain, neutral;
  WriteSeason(plain, "");
  WriteSeason(neutral,
              "[points]\nfastest_lap = 0\nfastest_lap_top = 0\n"
              "[season]\ncount_best = 0\nclassified_percent = 0\n"
              "[drivers]\n\"Ben Smith\" = { reason = \"none given\" }\n");
  const std::string all = "report -f txt,csv,json,html,xlsx -o out";
  ASSERT_EQ(plain.Run(all).status, 0);
  ASSERT_EQ(neutral.Run(all).status, 0);
  for (const auto& entry : std::filesystem::directory_iterator(plain.File("out"))) {
    const std::string name = "out/" + entry.path().filename().string();
    if (name == "out/season.html") continue;  // titled by the folder's name
    EXPECT_EQ(neutral.Read(name), plain.Read(name)) << name;
  }
}

}  // namespace
}  // namespace qm::testing
