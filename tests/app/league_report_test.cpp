// `quillmark report`, `quillmark rules` and Save All in a season folder with a
// settings file: the exports carry the league's figures, the file's formats
// are written by default, and a bad file is refused before anything is
// written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "season/rules.h"
#include "tests/app/bad_rules.h"
#include "tests/app/season_dir.h"
#include "tests/support/clicks.h"
#include "tests/support/crlf_lines.h"

namespace qm::testing {
namespace {

// Three races; R03 counts double and each driver drops one race.
//   R01: A 10, B 6, C 3.  R02: B 10, A 6, C 3.  R03: C 20, A 12, B 6.
// A drops R02's 6: 22. B drops the earlier 6 (R01): 16, then 5 taken: 11.
// C drops R01 of the two 3s: 23. Lark: C + A = 45; Harrow Lodz, spelt with
// letters code page 437 lacks: B = 11. Class Pro: A 22, B 11.
const char kExportRules[] =
    "[points]\n"
    "positions = [10, 6, 3]\n"
    "led_a_lap = 0\n"
    "led_most_laps = 0\n"
    "[season]\n"
    "drop_worst = 1\n"
    "[races]\n"
    "R03 = { multiplier = 2 }\n"
    "[drivers]\n"
    "A = { team = \"Lark\", class = \"Pro\" }\n"
    "B = { team = \"Harrow \u0141\u00f3d\u017a\", class = \"Pro\", adjustment = -5 }\n"
    "C = { team = \"Lark\" }\n"
    "[export]\n"
    "formats = [\"json\", \"csv\", \"html\"]\n";

void WriteExportSeason(const SeasonDir& dir) {
  dir.Write("R01.STN", StandingsFile({{1, 1, "A", 10, 0}, {2, 2, "B", 10, 0}, {3, 3, "C", 10, 0}}));
  dir.Write("R02.STN", StandingsFile({{1, 1, "B", 10, 0}, {2, 2, "A", 10, 0}, {3, 3, "C", 10, 0}}));
  dir.Write("R03.STN", StandingsFile({{1, 1, "C", 10, 0}, {2, 2, "A", 10, 0}, {3, 3, "B", 10, 0}}));
  dir.Write("quillmark.toml", kExportRules);
}

class LeagueReport : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteExportSeason(dir_);
    run_ = dir_.Run("report -v");
    ASSERT_EQ(run_.status, 0) << run_.err;
  }

  SeasonDir dir_;
  SeasonDir::Outcome run_;
};

TEST_F(LeagueReport, WritesTheTextReportsAndTheFormatsOfTheFile) {
  EXPECT_EQ(run_.err, "");
  for (const char* file : {"POINTS.TXT", "SUMMARY.TXT", "standings.csv", "results.csv", "teams.csv",
                           "season.json", "season.html"}) {
    EXPECT_NE(run_.out.find(dir_.path() + "/" + file + "\n"), std::string::npos) << file;
  }
  EXPECT_FALSE(dir_.Exists("season.xlsx"));
  // -f replaces the file's formats.
  EXPECT_EQ(dir_.Run("report -f xlsx -o only").status, 0);
  EXPECT_TRUE(dir_.Exists("only/season.xlsx"));
  EXPECT_FALSE(dir_.Exists("only/POINTS.TXT"));
  EXPECT_FALSE(dir_.Exists("only/season.json"));

  const std::vector<std::string> points = SplitCrLfLines(dir_.Read("POINTS.TXT"));
  EXPECT_EQ(std::vector<std::string>(points.begin() + 3, points.end()),
            (std::vector<std::string>{
                "     1. C                           23       0      23       0      0",
                "     2. A                           22       0      22       1      1",
                "     3. B                           11       0      11      12     11"}));
}

TEST_F(LeagueReport, CsvCarriesAdjustmentsLabelsDroppedResultsAndTeams) {
  const std::vector<std::string> standings = SplitCrLfLines(dir_.Read("standings.csv"));
  ASSERT_EQ(standings.size(), 4u);
  EXPECT_EQ(standings[0],
            "position,driver,points,bonus_points,total_points,behind_leader,to_next,adjustment,"
            "starts,poles,wins,top5s,top10s,dnfs,laps_run,laps_led,average_start,average_finish,"
            "best_start,worst_start,best_finish,worst_finish,team,class,R01,R02,R03");
  EXPECT_EQ(
      std::vector<std::string>(standings.begin() + 1, standings.end()),
      (std::vector<std::string>{
          "1,C,23,0,23,0,0,0,3,1,1,3,3,0,30,0,2.33,2.33,1,3,1,3,Lark,,3,3,20",
          "2,A,22,0,22,1,1,0,3,1,1,3,3,0,30,0,1.67,1.67,1,2,1,2,Lark,Pro,10,6,12",
          "3,B,11,0,11,12,11,-5,3,1,1,3,3,0,30,0,2.00,2.00,1,3,1,3,Harrow \u0141\u00f3d\u017a,"
          "Pro,6,10,6"}));

  EXPECT_EQ(SplitCrLfLines(dir_.Read("teams.csv")),
            (std::vector<std::string>{"position,team,total_points,drivers", "1,Lark,45,C; A",
                                      "2,Harrow \u0141\u00f3d\u017a,11,B"}));
  const std::vector<std::string> results = SplitCrLfLines(dir_.Read("results.csv"));
  ASSERT_EQ(results.size(), 10u);
  EXPECT_EQ(results[0],
            "race,race_file,driver,start,finish,laps_run,laps_led,status,points,bonus,counted");
  EXPECT_EQ(results[5], "2,R02.STN,A,2,2,10,0,Running,6,0,false");
  EXPECT_EQ(results[7], "3,R03.STN,C,1,1,10,0,Running,20,0,true");
}

TEST_F(LeagueReport, JsonCarriesTheRulesAndTheLeaguesFigures) {
  const auto season = nlohmann::ordered_json::parse(dir_.Read("season.json"));
  const auto& rules = season["rules"];
  EXPECT_EQ(rules["points"]["positions"], nlohmann::ordered_json::parse("[10, 6, 3]"));
  EXPECT_EQ(rules["points"]["pole"], 0);
  EXPECT_EQ(rules["season"]["drop_worst"], 1);
  EXPECT_EQ(rules["season"]["tie_break"], "first-appearance");
  EXPECT_EQ(rules["races"]["R03"]["multiplier"], 2);
  EXPECT_EQ(rules["drivers"]["C"]["class"], nullptr);
  EXPECT_EQ(rules["export"]["formats"],
            nlohmann::ordered_json::parse(R"(["json", "csv", "html"])"));

  const auto& standings = season["standings"];
  ASSERT_EQ(standings.size(), 3u);
  EXPECT_EQ(standings[2]["driver"], "B");
  EXPECT_EQ(standings[2]["adjustment"], -5);
  EXPECT_EQ(standings[0]["adjustment"], 0);

  for (const auto& driver : season["drivers"]) {
    if (driver["driver"] != "A") continue;
    EXPECT_EQ(driver["team"], "Lark");
    EXPECT_EQ(driver["class"], "Pro");
    std::vector<bool> counted;
    std::vector<int> multipliers;
    for (const auto& result : driver["results"]) {
      counted.push_back(result["counted"]);
      multipliers.push_back(result["multiplier"]);
    }
    EXPECT_EQ(counted, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(multipliers, (std::vector<int>{1, 1, 2}));
  }
  EXPECT_EQ(season["teams"], nlohmann::ordered_json::parse(R"([
      {"position": 1, "team": "Lark", "total_points": 45, "drivers": ["C", "A"]},
      {"position": 2, "team": "Harrow \u0141\u00f3d\u017a", "total_points": 11, "drivers": ["B"]}])"));
  EXPECT_EQ(season["classes"], nlohmann::ordered_json::parse(R"({"Pro": [
      {"position": 1, "driver": "A", "total_points": 22},
      {"position": 2, "driver": "B", "total_points": 11}]})"));

  if (!Runs("/usr/bin/python3 -c 'import jsonschema'")) GTEST_SKIP() << "no python3-jsonschema";
  const std::string schema = std::string(QM_TEST_DATA) + "/../../docs/season.schema.json";
  EXPECT_TRUE(Runs("/usr/bin/python3 -m jsonschema -i '" + dir_.File("season.json") + "' '" +
                   schema + "'"));
}

TEST_F(LeagueReport, JsonIsLaidOutAsTheJsonLibraryWritesIt) {
  const std::string text = dir_.Read("season.json");
  EXPECT_EQ(text, nlohmann::ordered_json::parse(text).dump(2) + "\n");
}

// Each sheet holds its CSV file's records, cell by cell, numbers as numbers;
// its captions are words, the dropped scores struck through, and it prints
// landscape, one page wide, the captions on every page.
TEST_F(LeagueReport, SpreadsheetHoldsTheCsvTablesWithTheTeams) {
  if (!Runs("/usr/bin/python3 -c 'import openpyxl'")) GTEST_SKIP() << "no python3-openpyxl";
  ASSERT_EQ(dir_.Run("report -f xlsx -o sheet").status, 0);
  int status = 0;
  const std::string checked =
      Shell("/usr/bin/python3 '" + std::string(QM_TEST_DATA) + "/../app/sheet_vs_csv.py' '" +
                dir_.File("sheet/season.xlsx") + "' '" + dir_.path() + "' 2>&1",
            &status);
  EXPECT_EQ(status, 0) << checked;
  const std::string printed = "print: landscape, 1 x 0, header rows 1:1\n";
  EXPECT_EQ(checked,
            "Standings: Position|Driver|Points|Bonus points|Total points|Behind leader|To next|"
            "Adjustment|Starts|Poles|Wins|Top 5s|Top 10s|DNFs|Laps run|Laps led|Average start|"
            "Average finish|Best start|Worst start|Best finish|Worst finish|Team|Class|R01|R02|"
            "R03\n" +
                printed +
                // C's R01, A's R02, B's R01.
                "dropped: Y2 Z3 Y4\n"
                "Results: Race|Race file|Driver|Start|Finish|Laps run|Laps led|Status|Points|"
                "Bonus|Counted\n" +
                printed + "dropped: \nTeams: Position|Team|Total points|Drivers\n" + printed +
                "dropped: \n");
}

TEST_F(LeagueReport, PageStrikesDroppedResultsAndListsTeamsClassesAndRules) {
  const std::string page = dir_.Read("season.html");
  for (const char* part : {"<td><s>3 <small>(3)</small></s></td><td>3 <small>(3)</small></td>",
                           "<td>10 <small>(1)</small></td><td><s>6 <small>(2)</small></s></td>",
                           "<ul id=\"adjustments\">\n<li>B: penalty of 5 points</li>",
                           "<table id=\"teams\">", "<table id=\"class-Pro\">"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  // The rules in words at the foot of the page.
  EXPECT_NE(page.find("<p id=\"rules\">Race points by finishing position: 10, 6, 3; 0 past the "
                      "list. Bonus: 0 for leading a lap, 0 for leading the most laps, 0 for the "
                      "pole. R03 counts 2 times. Each driver's 1 lowest race score does not "
                      "count."),
            std::string::npos);
  const size_t standings = page.find("<table id=\"standings\">");
  EXPECT_LT(standings, page.find("<table id=\"teams\">"));
  EXPECT_LT(page.find("<table id=\"teams\">"), page.find("<table id=\"class-Pro\">"));
}

// A text that a spreadsheet would take for a formula (driver, team and class
// names) opens as text from the CSV: an apostrophe leads it inside the quotes.
// A negative number stays a number, and the JSON and the spreadsheet keep the
// exact names, as plain strings.
TEST(LeagueCommands, CsvTextsThatReadAsFormulasOpenAsText) {
  struct Case {
    std::string name;  // as the standings file or the settings file write it
    std::string csv;   // its CSV field
  };
  const std::vector<Case> drivers = {{"=cmd|' /C calc'!A0", "\"'=cmd|' /C calc'!A0\""},
                                     {"+1 Plus", "\"'+1 Plus\""},
                                     {"-Minus", "\"'-Minus\""},
                                     {"@SUM(A1)", "\"'@SUM(A1)\""},
                                     {"Plain", "Plain"}};
  const Case team = {"=HYPERLINK(\"http://x.test\")", "\"'=HYPERLINK(\"\"http://x.test\"\")\""};
  const Case class_name = {"@Pro", "\"'@Pro\""};
  SeasonDir dir;
  std::vector<Car> cars;
  for (const Case& driver : drivers) {
    const int place = static_cast<int>(cars.size()) + 1;
    cars.push_back({place, place, driver.name, 10, 0});
  }
  dir.Write("R01.STN", StandingsFile(cars));
  dir.Write("quillmark.toml",
            "[drivers]\n"
            "\"=cmd|' /C calc'!A0\" = { team = '" +
                team.name + "', class = '" + class_name.name +
                "' }\n"
                "\"-Minus\" = { adjustment = -25 }\n");
  const SeasonDir::Outcome run = dir.Run("report -f csv,json,xlsx");
  ASSERT_EQ(run.status, 0) << run.err;

  const std::string standings = dir.Read("standings.csv");
  const std::string results = dir.Read("results.csv");
  for (const Case& driver : drivers) {
    EXPECT_NE(standings.find("," + driver.csv + ","), std::string::npos) << driver.name;
    EXPECT_NE(results.find(",R01.STN," + driver.csv + ","), std::string::npos) << driver.name;
  }
  const size_t minus = standings.find("\"'-Minus\"");
  const std::string minus_row = standings.substr(minus, standings.find('\r', minus) - minus);
  EXPECT_NE(minus_row.find(",-25,"), std::string::npos) << minus_row;  // its adjustment
  EXPECT_NE(standings.find("," + team.csv + "," + class_name.csv + ","), std::string::npos);
  EXPECT_NE(dir.Read("teams.csv").find("," + team.csv + ","), std::string::npos);

  const auto season = nlohmann::ordered_json::parse(dir.Read("season.json"));
  std::vector<std::string> names;
  for (const auto& driver : season["drivers"]) names.push_back(driver["driver"]);
  std::vector<std::string> written;
  for (const Case& driver : drivers) written.push_back(driver.name);
  EXPECT_EQ(names, written);
  EXPECT_EQ(season["drivers"][0]["team"], team.name);

  if (!Runs("/usr/bin/python3 -c 'import openpyxl'")) GTEST_SKIP() << "no python3-openpyxl";
  const std::string checked =
      Shell("/usr/bin/python3 '" + std::string(QM_TEST_DATA) + "/../app/sheet_vs_csv.py' '" +
            dir.File("season.xlsx") + "' '" + dir.path() + "' 2>&1");
  EXPECT_EQ(checked.find("differs"), std::string::npos) << checked;
  EXPECT_EQ(checked.find("formula"), std::string::npos) << checked;
}

TEST(LeagueCommands, TheRulesCommandPrintsTheFolderRules) {
  SeasonDir dir;
  const SeasonDir::Outcome fixed = dir.Run("rules");
  EXPECT_EQ(fixed.status, 0);
  EXPECT_EQ(fixed.out, RulesText(Rules{}));
  EXPECT_EQ(fixed.err, "");

  std::filesystem::create_directory(dir.File("league"));
  dir.Write("league/Quillmark.toml", kExportRules);
  const SeasonDir::Outcome league = dir.Run("rules -C league");
  EXPECT_EQ(league.status, 0);
  EXPECT_EQ(ParseRules(league.out), ParseRules(kExportRules));
  EXPECT_EQ(league.out, RulesText(ParseRules(kExportRules)));

  dir.Write("league/Quillmark.toml", "[points]\npole = -1\n");
  const SeasonDir::Outcome bad = dir.Run("rules -C league");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err,
            "quillmark: quillmark.toml line 2: points.pole must be a whole number from 0 to "
            "32767\n");
  EXPECT_EQ(dir.Run("rules extra").status, 2);
}

// A race, driver or class that the settings file names and the season lacks is a
// warning of the rules command as of the report, with the nearest name of
// the season: the same but for case, accents and blanks, or a small edit away.
TEST(LeagueCommands, ANameTheSeasonLacksIsAWarningWithTheNearestName) {
  const struct {
    const char* rules;
    const char* warning;
  } cases[] = {
      {"[drivers]\n\"Zoe Tanaka\" = { team = \"T\" }\n",
       "drivers.\"Zoe Tanaka\" names no driver of the season; did you mean \"Zo\u00eb Tanaka\"?"},
      {"[drivers]\n\"keaton  KESTRELWOOD\" = { team = \"T\" }\n",
       "drivers.\"keaton  KESTRELWOOD\" names no driver of the season; did you mean \"Keaton "
       "Kestrelwood\"?"},
      {"[drivers]\n\"Kaeton Kestrelwod\" = { team = \"T\" }\n",
       "drivers.\"Kaeton Kestrelwod\" names no driver of the season"},  // three edits
      {"[drivers]\n\"Keaton Kestrelwod\" = { team = \"T\" }\n",
       "drivers.\"Keaton Kestrelwod\" names no driver of the season; did you mean \"Keaton "
       "Kestrelwood\"?"},
      {"[drivers]\nAvo = { team = \"T\" }\n", "drivers.Avo names no driver of the season"},
      {"[races]\nr1 = { multiplier = 2 }\n",
       "races.r1 is not among the races scored; did you mean \"R01.STN\"?"},
      {"[races]\nR9 = { multiplier = 2 }\n", "races.R9 is not among the races scored"},
      {"[drivers]\nAva = { class = \"Pro Am\" }\n[classes.\"pro am\"]\npositions = [10]\n",
       "classes.\"pro am\" names no class of the season; did you mean \"Pro Am\"?"},
      {"[classes.GT3]\npositions = [10]\n", "classes.GT3 names no class of the season"},
  };
  SeasonDir dir;
  dir.Write("R01.STN", StandingsFile({{1, 1, "Zo\x89 Tanaka", 10, 0}, {2, 2, "Ava", 10, 0}}));
  dir.Write("R02.STN", StandingsFile({{1, 1, "Keaton Kestrelwood", 10, 0}, {2, 2, "Ava", 10, 0}}));
  for (const auto& c : cases) {
    dir.Write("quillmark.toml", c.rules);
    const std::string warning =
        std::string("quillmark: warning: quillmark.toml: ") + c.warning + "\n";
    const SeasonDir::Outcome rules = dir.Run("rules");
    EXPECT_EQ(rules.status, 0);
    EXPECT_EQ(rules.out, RulesText(ParseRules(c.rules)));
    EXPECT_EQ(rules.err, warning);
    EXPECT_EQ(dir.Run("report -o out").err, warning);
  }
  // Without a race there is no season to hold the names to.
  SeasonDir empty;
  empty.Write("quillmark.toml", cases[0].rules);
  EXPECT_EQ(empty.Run("rules").err, "");
}

// A settings file that is no file to read, or too big to be one, is refused
// with the reason, by the rules command and the report alike.
TEST(LeagueCommands, ASettingsFileThatCannotBeReadIsRefusedWithTheReason) {
  const struct {
    void (*make)(const std::string& path);
    const char* reason;
  } cases[] = {
      {[](const std::string& path) { std::filesystem::create_directory(path); }, "Is a directory"},
      {[](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
       "Is a named pipe, not a file"},
      {[](const std::string& path) {
         std::ofstream{path};
         std::filesystem::resize_file(path, (std::uintmax_t{64} << 20) + 1);  // sparse
       },
       "File too large: over 64 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    SeasonDir dir;
    WriteExportSeason(dir);
    std::filesystem::remove(dir.File("quillmark.toml"));
    c.make(dir.File("quillmark.toml"));
    const std::string message =
        "quillmark: reading quillmark.toml in " + dir.path() + ": " + c.reason + "\n";
    for (const char* command : {"rules", "report"}) {
      const SeasonDir::Outcome run = dir.Run(command);
      EXPECT_EQ(run.status, 1) << command;
      EXPECT_EQ(run.err, message) << command;
    }
    EXPECT_FALSE(dir.Exists("POINTS.TXT"));
  }
}

// A file stating the fixed rules changes no byte of any export, even where it
// names a race counted once or a driver given nothing; the warnings of the
// rules go to stderr.
TEST(LeagueCommands, TheFixedRulesWrittenOutChangeNoExport) {
  SeasonDir plain, stated;
  for (const SeasonDir* dir : {&plain, &stated}) {
    WriteExportSeason(*dir);
    std::filesystem::remove(dir->File("quillmark.toml"));
  }
  Rules stated_rules;
  stated_rules.races.push_back({"R02.STN", 1});
  stated_rules.drivers.emplace_back().driver_name = "Nobody";
  stated.Write("quillmark.toml", RulesText(stated_rules));
  const std::string all = "report -f txt,csv,json,html,xlsx -o out";
  ASSERT_EQ(plain.Run(all).status, 0);
  const SeasonDir::Outcome run = stated.Run(all);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "quillmark: warning: quillmark.toml: drivers.Nobody names no driver of the "
            "season\n");
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(plain.File("out"))) {
    const std::string name = "out/" + entry.path().filename().string();
    if (name == "out/season.html") continue;  // titled by the folder's name
    EXPECT_EQ(stated.Read(name), plain.Read(name)) << name;
    ++files;
  }
  EXPECT_EQ(files, 17u);
  EXPECT_FALSE(stated.Exists("out/teams.csv"));

  const SeasonDir::Outcome help = plain.Run("--help");
  EXPECT_NE(help.out.find("       quillmark rules [-C DIR]\n"), std::string::npos) << help.out;
  const SeasonDir::Outcome rules_help = plain.Run("rules --help");
  EXPECT_EQ(rules_help.status, 0);
  EXPECT_NE(rules_help.out.find("Usage: quillmark rules"), std::string::npos) << rules_help.out;
}

TEST(LeagueCommands, AReportWithBadRulesWritesNothing) {
  for (const BadRules& c : BadRulesCases()) {
    SCOPED_TRACE(c.rules);
    SeasonDir dir;
    WriteExportSeason(dir);
    dir.Write("quillmark.toml", c.rules);
    const SeasonDir::Outcome run = dir.Run("report -f txt,csv");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quillmark: " + c.Message() + "\n");
    EXPECT_FALSE(dir.Exists("POINTS.TXT"));
    EXPECT_FALSE(dir.Exists("standings.csv"));
  }
}

// Save All writes the file's formats beside SUMMARY.TXT, the same files as the
// report writes of the same folder.
TEST(LeagueCommands, SaveAllAlsoWritesTheFormatsOfTheFile) {
  SeasonDir dir;
  WriteExportSeason(dir);
  ASSERT_EQ(dir.RunScript(std::string(kSelectAll) + kCalculate + kSaveAll), 3);
  EXPECT_FALSE(dir.Exists("POINTS.TXT"));
  ASSERT_EQ(dir.Run("report -o report").status, 0);
  for (const char* file :
       {"SUMMARY.TXT", "standings.csv", "results.csv", "teams.csv", "season.json", "season.html"}) {
    EXPECT_EQ(dir.Read(file), dir.Read(std::string("report/") + file)) << file;
  }

  // A file that cannot be replaced ends on the error screen like SUMMARY.TXT.
  SeasonDir blocked;
  WriteExportSeason(blocked);
  std::filesystem::create_directory(blocked.File("teams.csv"));
  std::string errors;
  EXPECT_EQ(blocked.RunScript(std::string(kSelectAll) + kCalculate + kSaveAll + "key A\n", &errors),
            1);
  EXPECT_EQ(errors, "quillmark: Error# 75 (path/file access error) writing teams.csv in " +
                        blocked.path() + "\n");
}

// Save All exports the season the screens show, even when a standings file
// changes after Calculate Points.
TEST(LeagueCommands, SaveAllExportsTheSeasonOnTheScreens) {
  SeasonDir dir, original;
  WriteExportSeason(dir);
  WriteExportSeason(original);
  ASSERT_EQ(original.Run("report -f csv").status, 0);
  const pid_t run = dir.StartScript(std::string(kSelectAll) + kCalculate +
                                    "grid calculated.grid\nsleep 1500\n" + kSaveAll + kResultsExit);
  ASSERT_GT(run, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!dir.Exists("calculated.grid") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  dir.Write("R03.STN", StandingsFile({{1, 1, "B", 10, 0}, {2, 2, "A", 10, 0}}));
  EXPECT_EQ(SeasonDir::WaitForExit(run), 0);
  for (const char* file : {"standings.csv", "results.csv", "teams.csv"}) {
    EXPECT_EQ(dir.Read(file), original.Read(file)) << file;
  }
}

// The export season's races under a league's name, a race label, teams
// scored by their best car with B changing teams, and classes scored by
// class position.
//   Race points R01: A 10, B 6, C 3. R02: B 10, A 6, C 3. R03: C 10, A 6, B 3.
//   Lark, the best car: R01 A 10 (B's 6 is the second), R02 B 10, R03 A 6:
//   26. Vance: C 3, C 3, then B from R03 on, C 10: 16.
//   Class Pro (5, 2): A 5, 2, 5 = 12; B 2, 5, 2 = 9. Class Am: C first of
//   its class each time, 10 x 3 = 30.
const char kRaceByRaceRules[] =
    "[points]\n"
    "positions = [10, 6, 3]\n"
    "led_a_lap = 0\n"
    "led_most_laps = 0\n"
    "[season]\n"
    "name = \"Thursday \u0141eague\"\n"
    "[races]\n"
    "R02 = { label = \"Round 2, Brands Hatch\" }\n"
    "[drivers]\n"
    "A = { team = \"Lark\", class = \"Pro\" }\n"
    "B = { team = { R01 = \"Lark\", R03 = \"Vance\" }, class = \"Pro\" }\n"
    "C = { team = \"Vance\", class = \"Am\" }\n"
    "[teams]\n"
    "best_per_race = 1\n"
    "[classes]\n"
    "scoring = \"class-position\"\n"
    "[classes.Pro]\n"
    "positions = [5, 2]\n"
    "[export]\n"
    "formats = [\"json\", \"csv\", \"html\"]\n";

class RaceByRaceReport : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteExportSeason(dir_);
    dir_.Write("quillmark.toml", kRaceByRaceRules);
    const SeasonDir::Outcome run = dir_.Run("report");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }

  SeasonDir dir_;
};

TEST_F(RaceByRaceReport, CsvCarriesTeamsAndClassesRaceByRace) {
  EXPECT_EQ(SplitCrLfLines(dir_.Read("teams.csv")),
            (std::vector<std::string>{"position,team,total_points,drivers,R01,R02,R03",
                                      "1,Lark,26,A; B,10,10,6", "2,Vance,16,B; C,3,3,10"}));
  EXPECT_EQ(
      SplitCrLfLines(dir_.Read("classes.csv")),
      (std::vector<std::string>{"class,position,driver,total_points,R01,R02,R03",
                                "Am,1,C,30,10,10,10", "Pro,1,A,12,5,2,5", "Pro,2,B,9,2,5,2"}));
  // B's team is the one of the last race; the race columns keep the files'
  // names.
  const std::vector<std::string> standings = SplitCrLfLines(dir_.Read("standings.csv"));
  ASSERT_EQ(standings.size(), 4u);
  EXPECT_EQ(standings[0].substr(standings[0].find(",team,")), ",team,class,R01,R02,R03");
  EXPECT_NE(standings[2].find(",Vance,Pro,6,10,3"), std::string::npos) << standings[2];
}

TEST_F(RaceByRaceReport, JsonCarriesTheNameLabelsTeamsAndClassesRaceByRace) {
  const auto season = nlohmann::ordered_json::parse(dir_.Read("season.json"));
  EXPECT_EQ(season["name"], "Thursday \u0141eague");
  EXPECT_EQ(season["races"][1]["label"], "Round 2, Brands Hatch");
  EXPECT_FALSE(season["races"][0].contains("label"));
  EXPECT_EQ(season["teams"], nlohmann::ordered_json::parse(R"([
      {"position": 1, "team": "Lark", "total_points": 26, "drivers": ["A", "B"],
       "race_scores": [10, 10, 6]},
      {"position": 2, "team": "Vance", "total_points": 16, "drivers": ["B", "C"],
       "race_scores": [3, 3, 10]}])"));
  EXPECT_EQ(season["classes"]["Pro"][1],
            nlohmann::ordered_json::parse(
                R"({"position": 2, "driver": "B", "total_points": 9, "race_scores": [2, 5, 2]})"));
  const auto& rules = season["rules"];
  EXPECT_EQ(rules["season"]["name"], "Thursday \u0141eague");
  EXPECT_EQ(rules["drivers"]["B"]["team"],
            nlohmann::ordered_json::parse(R"({"R01": "Lark", "R03": "Vance"})"));
  EXPECT_EQ(rules["teams"]["best_per_race"], 1);
  EXPECT_EQ(rules["classes"],
            nlohmann::ordered_json::parse(
                R"({"scoring": "class-position", "Pro": {"positions": [5, 2]}})"));
  EXPECT_EQ(season["drivers"][1]["driver"], "B");
  EXPECT_EQ(season["drivers"][1]["team"], "Vance");
  const std::string text = dir_.Read("season.json");
  EXPECT_EQ(text, nlohmann::ordered_json::parse(text).dump(2) + "\n");

  if (!Runs("/usr/bin/python3 -c 'import jsonschema'")) GTEST_SKIP() << "no python3-jsonschema";
  const std::string schema = std::string(QM_TEST_DATA) + "/../../docs/season.schema.json";
  EXPECT_TRUE(Runs("/usr/bin/python3 -m jsonschema -i '" + dir_.File("season.json") + "' '" +
                   schema + "'"));
}

TEST_F(RaceByRaceReport, PageAndSpreadsheetAreTitledByTheLeagueAndTheLabels) {
  const std::string page = dir_.Read("season.html");
  for (const char* part : {"<title>Thursday \u0141eague standings after R03</title>",
                           "<th>Round 2, Brands Hatch</th>", "3 races, R01 to R03",
                           "A team scores its best 1 car in each race. A class scores its cars "
                           "by their places in the class. Equal totals stand in order of first "
                           "appearance.</p>"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  if (!Runs("/usr/bin/python3 -c 'import openpyxl'")) GTEST_SKIP() << "no python3-openpyxl";
  ASSERT_EQ(dir_.Run("report -f xlsx,csv -o sheet").status, 0);
  const std::string book = dir_.File("sheet/season.xlsx");
  EXPECT_EQ(Shell("/usr/bin/python3 -c 'import openpyxl, sys; "
                  "print(openpyxl.load_workbook(sys.argv[1]).properties.title)' '" +
                  book + "'"),
            "Thursday \u0141eague\n");
  int status = 0;
  const std::string checked =
      Shell("/usr/bin/python3 '" + std::string(QM_TEST_DATA) + "/../app/sheet_vs_csv.py' '" + book +
                "' '" + dir_.File("sheet") + "' 2>&1",
            &status);
  EXPECT_EQ(status, 0) << checked;
  EXPECT_EQ(checked.find("differs"), std::string::npos) << checked;
  for (const char* captions :
       {"Teams: Position|Team|Total points|Drivers|R01|Round 2, Brands Hatch|R03\n",
        "Classes: Class|Position|Driver|Total points|R01|Round 2, Brands Hatch|R03\n"}) {
    EXPECT_NE(checked.find(captions), std::string::npos) << checked;
  }
}

// Save All writes what the report writes of the same folder.
TEST_F(RaceByRaceReport, SaveAllWritesTheSameFiles) {
  SeasonDir window;
  WriteExportSeason(window);
  window.Write("quillmark.toml", kRaceByRaceRules);
  ASSERT_EQ(window.RunScript(std::string(kSelectAll) + kCalculate + kSaveAll), 3);
  ASSERT_EQ(window.Run("report -o report").status, 0);
  for (const char* file :
       {"teams.csv", "classes.csv", "standings.csv", "season.json", "season.html"}) {
    EXPECT_EQ(window.Read(file), window.Read(std::string("report/") + file)) << file;
  }
}

// The new keys at their neutral values change no byte of a league's exports.
TEST(LeagueCommands, NeutralTeamAndClassScoringChangeNoExport) {
  SeasonDir dir;
  WriteExportSeason(dir);
  const std::string all = "report -f txt,csv,json,html,xlsx -o ";
  ASSERT_EQ(dir.Run(all + "plain").status, 0);
  dir.Write("quillmark.toml", std::string(kExportRules) +
                                  "[teams]\nbest_per_race = 0\n[classes]\nscoring = \"overall\"\n");
  ASSERT_EQ(dir.Run(all + "neutral").status, 0);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("plain"))) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(dir.Read("neutral/" + name), dir.Read("plain/" + name)) << name;
    ++files;
  }
  EXPECT_EQ(files, 19u);
}

// A league's name and a race label alone score nothing: the season stays
// one of the fixed rules, and season.json only gains the name and the label.
TEST(LeagueCommands, ANameAndALabelAloneOnlyNameTheSeason) {
  SeasonDir dir;
  WriteExportSeason(dir);
  std::filesystem::remove(dir.File("quillmark.toml"));
  const std::string all = "report -f txt,csv,json -o ";
  ASSERT_EQ(dir.Run(all + "plain").status, 0);
  dir.Write("quillmark.toml",
            "[season]\nname = \"Lark League\"\n[races]\nR02 = { label = \"Two\" }\n");
  ASSERT_EQ(dir.Run(all + "named").status, 0);
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("plain"))) {
    const std::string name = entry.path().filename().string();
    if (name == "season.json") continue;
    EXPECT_EQ(dir.Read("named/" + name), dir.Read("plain/" + name)) << name;
  }
  auto named = nlohmann::ordered_json::parse(dir.Read("named/season.json"));
  EXPECT_EQ(named["name"], "Lark League");
  EXPECT_EQ(named["races"][1]["label"], "Two");
  named.erase("name");
  named["races"][1].erase("label");
  EXPECT_EQ(named, nlohmann::ordered_json::parse(dir.Read("plain/season.json")));
}

}  // namespace
}  // namespace qm::testing
