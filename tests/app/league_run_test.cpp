// Whole runs of the program in a season folder with a settings file: the
// fixed rules written out change no byte, a league's rules reach the race
// files and the reports, and a bad file is refused before anything is
// written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "season/rules.h"
#include "tests/app/season_dir.h"
#include "tests/support/clicks.h"
#include "tests/support/crlf_lines.h"

namespace qm::testing {
namespace {

// Every file of a folder by name, but the script run's own.
std::map<std::string, std::string> FolderFiles(const SeasonDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name == "steps.script" || name == "stdout.txt" || name == "quillmark.toml") continue;
    files[name] = dir.Read(name);
  }
  return files;
}

void CopySampleSeason(const SeasonDir& dir) {
  for (const char* name : {"WEEK01.STN", "WEEK02.STN", "WEEK03.STN"}) {
    std::ifstream in(std::string(QM_TEST_DATA) + "/season/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    dir.Write(name, bytes.str());
  }
}

// Chooses every race and calculates; then a grid of every view and of two
// driver pages, Save Selected on every list and Save All. The script runs out
// before the clean-up, so the working files stay for comparison.
std::string EveryViewScript() {
  std::string script = std::string(kSelectAll) + kCalculate;
  for (int view = 1; view <= 12; ++view) {
    if (view > 1) script += Tab(view);
    script += "grid view" + std::to_string(view) + ".grid\n" + kSaveSelected;
  }
  script += kSaveAll;
  script += Tab(13) + "grid driver1.grid\n";  // the driver page
  script += kNextDriver + "grid driver2.grid\n";
  return script;
}

TEST(LeagueRun, TheFixedRulesWrittenOutChangeNoFile) {
  SeasonDir plain, stated;
  CopySampleSeason(plain);
  CopySampleSeason(stated);
  stated.Write("quillmark.toml", RulesText(Rules{}));
  ASSERT_EQ(plain.RunScript(EveryViewScript()), 3);
  std::string errors;
  ASSERT_EQ(stated.RunScript(EveryViewScript(), &errors), 3);
  EXPECT_EQ(errors, "");
  const std::map<std::string, std::string> files = FolderFiles(plain);
  for (const char* expected :
       {"RACE2.TXT", "SEASON.TXT", "SUMMARY.TXT", "BPOINTS.TXT", "view12.grid", "driver2.grid"}) {
    EXPECT_EQ(files.count(expected), 1u) << expected;
  }
  EXPECT_EQ(FolderFiles(stated), files);
}

// Two races under a league's rules. R02 counts double.
//   R01: A 1st from 2nd, led most: 10 + 1 + 2; B 2nd from the pole: 6 + 1;
//        C 3rd: 3.
//   R02: B 1st from the pole, led most: (10 + 1 + 2 + 1) x 2; C 2nd, led:
//        (6 + 1) x 2; A 3rd: 3 x 2.
// A 16 + 3 = 19; B 26 + 9 - 16 = 19; C 15 + 2 = 17. A and B each won once,
// B has the second place: B stands first by count-back.
const char kLeagueRules[] =
    "[points]\n"
    "positions = [10, 6, 3]\n"
    "led_a_lap = 1\n"
    "led_most_laps = 2\n"
    "pole = 1\n"
    "[season]\n"
    "tie_break = \"countback\"\n"
    "[races]\n"
    "R02 = { multiplier = 2 }\n"
    "[drivers]\n"
    "B = { adjustment = -16 }\n";

void WriteLeagueSeason(const SeasonDir& dir) {
  dir.Write("R01.STN",
            StandingsFile({{1, 2, "A", 200, 10}, {2, 1, "B", 200, 0}, {3, 3, "C", 200, 0}}));
  dir.Write("R02.STN",
            StandingsFile({{1, 1, "B", 200, 10}, {2, 2, "C", 200, 5}, {3, 3, "A", 200, 0}}));
  dir.Write("quillmark.toml", kLeagueRules);
}

TEST(LeagueRun, TheRulesReachTheRaceFilesAndTheReports) {
  SeasonDir dir;
  WriteLeagueSeason(dir);
  ASSERT_EQ(dir.RunScript(EveryViewScript()), 3);

  // The race file holds each row's figures counted double.
  const std::vector<std::string> race2 = SplitCrLfLines(dir.Read("RACE2.TXT"));
  ASSERT_EQ(race2.size(), 24u);
  EXPECT_EQ(std::vector<std::string>(race2.begin(), race2.begin() + 5),
            (std::vector<std::string>{"B", " 1 ", " 1 ", " 20 ", " 8 "}));
  EXPECT_EQ(std::vector<std::string>(race2.begin() + 8, race2.begin() + 13),
            (std::vector<std::string>{"C", " 2 ", " 2 ", " 12 ", " 2 "}));

  const std::vector<std::string> standings = {
      "     1. B                           10       9      19       0      0",
      "     2. A                           16       3      19       0      0",
      "     3. C                           15       2      17       2      2"};
  const std::vector<std::string> points = SplitCrLfLines(dir.Read("POINTS.TXT"));
  EXPECT_EQ(std::vector<std::string>(points.begin() + 3, points.end()), standings);
  // The standings open SUMMARY.TXT in the same order.
  const std::vector<std::string> summary = SplitCrLfLines(dir.Read("SUMMARY.TXT"));
  ASSERT_GE(summary.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(summary.begin() + 5, summary.begin() + 8), standings);
  // The screen too, two columns to the right.
  const std::vector<std::string> grid = dir.GridLines("view1.grid");
  for (size_t i = 0; i < standings.size(); ++i) {
    EXPECT_EQ(grid[6 + i].substr(2, standings[i].size()), standings[i]);
  }

  // Allowed: at most 4 bonus in R01 and 8 in R02. Awarded: R02 gave 10,
  // taken for each of the 2 races.
  const std::vector<std::string> bonus = SplitCrLfLines(dir.Read("BPOINTS.TXT"));
  EXPECT_EQ(std::vector<std::string>(bonus.begin() + 5, bonus.end()),
            (std::vector<std::string>{
                "             B                            9        75.00   45.00",
                "             A                            3        25.00   15.00",
                "             C                            2        16.67   10.00"}));
}

// A bad settings file in the automation mode: its message also on stderr,
// and no working file written.
TEST(LeagueRun, ABadFileIsNamedOnStderrInTheAutomationMode) {
  SeasonDir dir;
  WriteLeagueSeason(dir);
  dir.Write("Quillmark.TOML", "[season]\ndrop_worst = 500\n");
  std::filesystem::remove(dir.File("quillmark.toml"));
  std::string errors;
  ASSERT_EQ(dir.RunScript(std::string(kSelectAll) + kCalculate, &errors), 3);
  EXPECT_EQ(errors,
            "quillmark: quillmark.toml line 2: season.drop_worst must be a whole number from 0 "
            "to 499\n");
  EXPECT_FALSE(dir.Exists("HISTORY.TXT"));
  EXPECT_FALSE(dir.Exists("SEASON.TXT"));
}

// The rules are read at each Calculate Points: a file emptied while the
// results are shown gives the fixed rules' standings after New Files.
TEST(LeagueRun, AnEditedFileCountsFromTheNextCalculation) {
  SeasonDir dir, plain;
  WriteLeagueSeason(dir);
  WriteLeagueSeason(plain);
  std::filesystem::remove(plain.File("quillmark.toml"));
  const std::string calculate = std::string(kSelectAll) + kCalculate;
  ASSERT_EQ(plain.RunScript(calculate + "grid fixed.grid\n"), 3);

  const pid_t run = dir.StartScript(calculate + "grid league.grid\nsleep 1500\n" + kNewFiles +
                                    calculate + "grid edited.grid\n" + kResultsExit);
  ASSERT_GT(run, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!dir.Exists("league.grid") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  dir.Write("quillmark.toml", "");
  EXPECT_EQ(SeasonDir::WaitForExit(run), 0);
  EXPECT_NE(dir.Read("league.grid"), plain.Read("fixed.grid"));
  EXPECT_EQ(dir.Read("edited.grid"), plain.Read("fixed.grid"));
}

// A last race that counts for nothing awards no bonus: the Awarded share has
// nothing to divide by and shows 0.00; Allowed counts only the first race.
TEST(LeagueRun, AShareOfNoBonusAwardedIsZero) {
  SeasonDir dir;
  dir.Write("R01.STN", StandingsFile({{1, 1, "Avery", 10, 10}, {2, 2, "Brook", 10, 0}}));
  dir.Write("R02.STN", StandingsFile({{1, 1, "Brook", 10, 10}, {2, 2, "Avery", 10, 0}}));
  dir.Write("quillmark.toml", "[races]\nR02 = { multiplier = 0 }\n");
  ASSERT_EQ(dir.Run("report").status, 0);
  const std::vector<std::string> bonus = SplitCrLfLines(dir.Read("BPOINTS.TXT"));
  EXPECT_EQ(std::vector<std::string>(bonus.begin() + 5, bonus.end()),
            (std::vector<std::string>{
                "             Avery                       10       100.00    0.00"}));
}

// A race is named in [races] by its file's own name or by the alias that the
// selection shows for a long name, in any case, and the window and the report
// score it alike; both names at once name the race twice.
TEST(LeagueRun, ARaceIsNamedByItsFileOrByItsAlias) {
  const std::string race = StandingsFile({{1, 1, "A", 200, 10}, {2, 2, "B", 200, 0}});
  for (const char* key :
       {"\"Riverside500.STN\"", "riverside500", "\"RIVERS~1\"", "\"rivers~1.stn\""}) {
    SCOPED_TRACE(key);
    SeasonDir dir;
    dir.Write("R01.STN", race);
    dir.Write("Riverside500.STN", race);
    dir.Write("quillmark.toml", std::string("[races]\n") + key + " = { multiplier = 2 }\n");
    std::string errors;
    ASSERT_EQ(dir.RunScript(std::string(kSelectAll) + kCalculate + kSaveAll, &errors), 3);
    EXPECT_EQ(errors, "");
    const SeasonDir::Outcome report = dir.Run("report -o report");
    ASSERT_EQ(report.status, 0);
    EXPECT_EQ(report.err, "");
    EXPECT_EQ(dir.Read("report/SUMMARY.TXT"), dir.Read("SUMMARY.TXT"));
    // 175 points and 10 bonus in R01, twice that in the long-named race.
    const std::vector<std::string> points = SplitCrLfLines(dir.Read("report/POINTS.TXT"));
    ASSERT_GE(points.size(), 4u);
    EXPECT_EQ(points[3], "     1. A                          525      30     555       0      0");
  }
  SeasonDir dir;
  dir.Write("Riverside500.STN", race);
  dir.Write(
      "quillmark.toml",
      "[races]\n\"Riverside500.STN\" = { multiplier = 2 }\n\"rivers~1\" = { multiplier = 3 }\n");
  const SeasonDir::Outcome report = dir.Run("report");
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(report.err,
            "quillmark: quillmark.toml: races.\"rivers~1\" names the same race as "
            "races.\"Riverside500.STN\"\n");
}

// Every export names a long-named standings file in full; the window's
// buttons and its working files keep the alias.
TEST(LeagueRun, ExportsNameALongStandingsFileInFull) {
  SeasonDir dir;
  const std::string race = StandingsFile({{1, 1, "A", 200, 10}, {2, 2, "B", 200, 0}});
  dir.Write("R01.STN", race);
  dir.Write("Riverside500.STN", race);
  dir.Write("quillmark.toml", "[export]\nformats = [\"csv\", \"json\", \"html\", \"xlsx\"]\n");
  std::string errors;
  ASSERT_EQ(dir.RunScript("grid offered.grid\n" + std::string(kSelectAll) + kCalculate + kSaveAll,
                          &errors),
            3);
  EXPECT_EQ(errors, "");
  EXPECT_NE(dir.Read("offered.grid").find("RIVERS~1"), std::string::npos);
  EXPECT_EQ(dir.Read("HISTORY.TXT"), "R01.STN\r\nRIVERS~1.STN\r\n");
  ASSERT_EQ(dir.Run("report -f csv,json,html,xlsx -o report").status, 0);
  for (const std::string folder : {"", "report/"}) {
    for (const char* file : {"standings.csv", "results.csv", "season.json", "season.html"}) {
      SCOPED_TRACE(folder + file);
      const std::string bytes = dir.Read(folder + file);
      EXPECT_NE(bytes.find("Riverside500"), std::string::npos);
      EXPECT_EQ(bytes.find("RIVERS~1"), std::string::npos);
    }
  }
  if (!Runs("/usr/bin/python3 -c 'import openpyxl'")) GTEST_SKIP() << "no python3-openpyxl";
  EXPECT_EQ(Shell("/usr/bin/python3 -c \"import openpyxl, sys\n"
                  "ws = openpyxl.load_workbook(sys.argv[1])['Results']\n"
                  "print(ws['B2'].value, ws['B4'].value)\" '" +
                  dir.File("report/season.xlsx") + "'"),
            "R01.STN Riverside500.STN\n");
}

}  // namespace
}  // namespace qm::testing
