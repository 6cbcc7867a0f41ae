// A league's rules on small seasons: each case's figures are worked out here
// by hand from its races, and the calculation must arrive at the same
// standings.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "discovery/standings_listing.h"
#include "files/files.h"
#include "reports/league_standings.h"
#include "reports/view_table.h"
#include "season/calculation.h"
#include "season/rules.h"
#include "tests/app/season_dir.h"

namespace qm::testing {
namespace {

struct Standing {
  std::string driver;
  int points;
  int bonus;
  bool operator==(const Standing&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Standing& s) {
  return out << s.driver << " " << s.points << "+" << s.bonus;
}

struct RuleCase {
  const char* title;
  std::vector<std::vector<Car>> races;  // R01.STN, R02.STN, ...
  const char* rules;
  std::vector<Standing> standings;  // in the order of the Points view
  std::vector<std::string> warnings = {};
  int bonus_allowed = -1;  // checked when not -1
  // By driver: false for each race left out of the season total.
  std::map<std::string, std::vector<bool>> counted = {};
  std::vector<TeamStanding> teams = {};
  std::vector<ClassStandings> classes = {};
};

struct Calculated {
  ScoredRaces scored;
  LeagueSeason season;
};

// Chooses every race in order and calculates as Calculate Points does.
Calculated Calculate(const SeasonDir& dir, size_t race_count, const Rules& rules) {
  const DataFiles files(dir.path(), &StandingsFiles());
  std::vector<std::string> chosen;
  for (size_t i = 1; i <= race_count; ++i) chosen.push_back("R0" + std::to_string(i));
  WriteHistory(files, chosen);
  Calculated out;
  out.scored = ScoreRaces(files, static_cast<int>(race_count), rules);
  out.season = AccumulateLeagueSeason(files, out.scored.total_races, rules);
  return out;
}

const RuleCase kCases[] = {
    {"a short points list, other positions, per start and pole",
     {{{1, 2, "Avery", 200, 0},
       {2, 1, "Brook", 200, 0},
       {3, 3, "Cody", 199, 0},
       {4, 4, "Dana", 150, 0}}},
     "[points]\npositions = [10, 6, 3]\nother_positions = 1\nper_start = 2\n"
     "led_a_lap = 0\nled_most_laps = 0\npole = 4\n",
     // 10+2; 6+2 and the pole; 3+2; past the list 1+2. Avery and Brook tie
     // at 12 and stay in order of first appearance.
     {{"Avery", 12, 0}, {"Brook", 8, 4}, {"Cody", 5, 0}, {"Dana", 3, 0}},
     {},
     4},
    {"a double-points race and a race that counts for nothing",
     {{{1, 1, "Avery", 100, 60}, {2, 2, "Brook", 100, 40}},
      {{1, 2, "Brook", 100, 70}, {2, 1, "Avery", 100, 30}},
      {{1, 1, "Avery", 100, 100}, {2, 2, "Brook", 100, 0}}},
     "[points]\npositions = [10, 5]\nled_a_lap = 1\nled_most_laps = 2\n"
     "[races]\nR02 = { multiplier = 2 }\n\"r03.stn\" = { multiplier = 0 }\n",
     // Avery: 10 + 3 bonus, then (5 + 1) x 2, then nothing.
     // Brook: 5 + 1, then (10 + 3) x 2, then nothing.
     {{"Brook", 25, 7}, {"Avery", 20, 5}},
     {},
     (1 + 2) * 1 + (1 + 2) * 2 + 0},
    {"drop-worst with a missed race and equal scores",
     {{{1, 1, "Avery", 10, 0}, {2, 2, "Brook", 10, 0}, {3, 3, "Cody", 10, 0}},
      {{1, 1, "Brook", 10, 0}, {2, 2, "Avery", 10, 0}},
      {{1, 1, "Brook", 10, 0}, {2, 2, "Avery", 10, 0}, {3, 3, "Cody", 10, 0}}},
     "[points]\npositions = [10, 5, 2]\nled_a_lap = 0\nled_most_laps = 0\n"
     "[season]\ndrop_worst = 1\n",
     // Avery 10, 5, 5: the earlier 5 goes. Brook 5, 10, 10: the 5 goes.
     // Cody 2, missed, 2: the missed race goes.
     {{"Brook", 20, 0}, {"Avery", 15, 0}, {"Cody", 4, 0}},
     {},
     -1,
     {{"Avery", {true, false, true}},
      {"Brook", {false, true, true}},
      {"Cody", {true, false, true}}}},
    {"drop-worst of every race drops nothing, with a warning",
     {{{1, 1, "Avery", 10, 0}}, {{1, 1, "Avery", 10, 0}}},
     "[points]\npositions = [10]\nled_a_lap = 0\nled_most_laps = 0\n"
     "[season]\ndrop_worst = 2\n",
     {{"Avery", 20, 0}},
     {"quillmark.toml: season.drop_worst = 2 is not below the 2 races scored; no race is "
      "dropped"},
     -1,
     {{"Avery", {true, true}}}},
    {"count-back parts equal totals at the second place",
     {{{1, 1, "A", 10, 0}, {2, 2, "B", 10, 0}, {3, 3, "C", 10, 0}, {4, 4, "D", 10, 0}},
      {{1, 1, "B", 10, 0}, {2, 2, "C", 10, 0}, {3, 3, "A", 10, 0}, {4, 4, "D", 10, 0}},
      {{1, 1, "C", 10, 0}, {2, 2, "D", 10, 0}, {3, 3, "A", 10, 0}, {4, 4, "B", 10, 0}}},
     "[points]\npositions = [10, 6, 4, 2]\nled_a_lap = 0\nled_most_laps = 0\n"
     "[season]\ntie_break = \"countback\"\n",
     // A 1st, 3rd, 3rd = 18; B 2nd, 1st, 4th = 18: one win each, B has a
     // second place. C 4 + 6 + 10; D 2 + 2 + 6.
     {{"C", 20, 0}, {"B", 18, 0}, {"A", 18, 0}, {"D", 10, 0}}},
    {"count-back parts equal totals at a deeper place, then first appearance",
     {{{1, 1, "P", 10, 0}, {5, 2, "Y", 10, 0}, {5, 3, "Z", 10, 0}, {4, 4, "X", 10, 0}},
      {{1, 1, "P", 10, 0}, {5, 2, "Y", 10, 0}, {5, 3, "Z", 10, 0}, {6, 4, "X", 10, 0}}},
     "[points]\npositions = [10, 6, 4, 2, 1, 0]\nled_a_lap = 0\nled_most_laps = 0\n"
     "[season]\ntie_break = \"countback\"\n",
     // X 4th and 6th = 2, Y and Z 5th twice = 2: X has the 4th place; Y and Z
     // agree all the way and keep their order.
     {{"P", 20, 0}, {"X", 2, 0}, {"Y", 2, 0}, {"Z", 2, 0}}},
    {"an alias merges two names into one row",
     {{{1, 1, "J. Kestrelwood", 100, 100}, {2, 2, "Avery", 100, 0}},
      {{1, 1, "Avery", 100, 100}, {2, 2, "Keaton Kestrelwood", 100, 0}}},
     "[drivers]\n\"J. Kestrelwood\" = { same_as = \"Keaton Kestrelwood\" }\n",
     // The fixed rules: 175 + 10 and 170 for each; the alias is first.
     {{"Keaton Kestrelwood", 345, 10}, {"Avery", 345, 10}}},
    {"names in the settings file are UTF-8, those of the standings files code page 437",
     {{{1, 1, "Jos\x82 P\x82rez", 100, 100}, {2, 2, "Avery", 100, 0}},
      {{1, 1, "Avery", 100, 100}, {2, 2, "Jose Perez", 100, 0}}},
     "[drivers]\n\"Jos\u00e9 P\u00e9rez\" = { same_as = \"Jose Perez\" }\n"
     "Avery = { adjustment = -1 }\n",
     {{"Jose Perez", 345, 10}, {"Avery", 344, 10}}},
    {"a penalty reorders the standings; an unknown name is a warning",
     {{{1, 1, "Avery", 100, 100}, {2, 2, "Brook", 100, 0}}},
     "[drivers]\nAvery = { adjustment = -25 }\nNobody = { adjustment = 5 }\n",
     // Avery 175 + 10 - 25 = 160 falls behind Brook's 170.
     {{"Brook", 170, 0}, {"Avery", 150, 10}},
     {"quillmark.toml: drivers.Nobody names no driver of the season"}},
    {"team and class standings",
     {{{1, 1, "Avery", 100, 100},
       {2, 2, "Brook", 100, 0},
       {3, 3, "Cody", 100, 0},
       {4, 4, "Dana", 100, 0},
       {5, 5, "Eli", 100, 0}}},
     "[drivers]\n"
     "Avery = { team = \"Harrow\", class = \"Pro\" }\n"
     "Brook = { team = \"Lark\", class = \"Am\" }\n"
     "Cody = { team = \"Lark\", class = \"Pro\" }\n"
     "Dana = { team = \"Harrow\", class = \"Am\", adjustment = -10 }\n",
     // Avery 185, Brook 170, Cody 165, Eli 155 without a label, Dana
     // 160 - 10. Both teams make 335; Harrow's Avery stands first.
     {{"Avery", 175, 10}, {"Brook", 170, 0}, {"Cody", 165, 0}, {"Eli", 155, 0}, {"Dana", 150, 0}},
     {},
     -1,
     {},
     {{1, "Harrow", 335, {"Avery", "Dana"}}, {2, "Lark", 335, {"Brook", "Cody"}}},
     {{"Am", {{1, "Brook", 170}, {2, "Dana", 150}}},
      {"Pro", {{1, "Avery", 185}, {2, "Cody", 165}}}}},
};

TEST(LeagueRules, SmallSeasonsScoreByTheirRules) {
  for (const RuleCase& c : kCases) {
    SCOPED_TRACE(c.title);
    SeasonDir dir;
    for (size_t i = 0; i < c.races.size(); ++i) {
      dir.Write("R0" + std::to_string(i + 1) + ".STN", StandingsFile(c.races[i]));
    }
    const Rules rules = ParseRules(c.rules);
    const Calculated calculated = Calculate(dir, c.races.size(), rules);
    const LeagueSeason& season = calculated.season;
    const std::vector<SeasonRow> ranked = ViewRows(kPointsView, season.table, season.tie_break);
    std::vector<Standing> standings;
    for (const SeasonRow& row : ranked) {
      standings.push_back({row.driver_name, row.points, row.bonus_points});
    }
    EXPECT_EQ(standings, c.standings);
    std::vector<std::string> warnings = calculated.scored.warnings;
    warnings.insert(warnings.end(), season.warnings.begin(), season.warnings.end());
    EXPECT_EQ(warnings, c.warnings);
    if (c.bonus_allowed != -1) {
      EXPECT_EQ(calculated.scored.bonus_allowed, c.bonus_allowed);
    }
    EXPECT_EQ(TeamStandings(ranked, rules), c.teams);
    EXPECT_EQ(ClassStandingsOf(ranked, rules), c.classes);
    for (const auto& [driver, counted] : c.counted) {
      for (size_t i = 0; i < season.table.rows.size(); ++i) {
        if (season.table.rows[i].driver_name == driver) {
          EXPECT_EQ(season.drivers[i].counted, counted) << driver;
        }
      }
    }
  }
}

// A car of a race as a sim's file gives it: with its class and team.
struct SimCar {
  int finish;
  std::string name;
  int laps_led;
  std::string car_class = "";
  std::string team = "";
  int laps_run = 10;
};

struct RaceByRaceCase {
  const char* title;
  std::vector<std::vector<SimCar>> races;  // R01, R02, ...
  const char* rules;
  std::vector<TeamStanding> teams;
  std::vector<ClassStandings> classes;
  std::vector<std::string> warnings = {};
};

// Races read as a sim's are: rows in finishing order, every car starting
// where it finishes.
std::vector<RaceSource> SimRaces(const std::vector<std::vector<SimCar>>& races) {
  std::vector<RaceSource> sources;
  for (size_t i = 0; i < races.size(); ++i) {
    std::vector<RaceRow> rows;
    for (const SimCar& car : races[i]) {
      RaceRow row;
      row.finish_pos = row.start_pos = static_cast<int16_t>(car.finish);
      row.driver_name = car.name;
      row.laps_run = static_cast<int16_t>(car.laps_run);
      row.laps_led = static_cast<int16_t>(car.laps_led);
      row.status = "Running";
      row.car_class = car.car_class;
      row.team = car.team;
      rows.push_back(row);
    }
    sources.push_back(
        {"R0" + std::to_string(i + 1), "", [rows](std::string_view) { return rows; }});
  }
  return sources;
}

const RaceByRaceCase kRaceByRaceCases[] = {
    {"class-position scoring of two classes, a class's own positions and a multiplier",
     {{{1, "Avery", 10, "Am"},
       {2, "Brook", 0, "Am"},
       {3, "Cody", 0, "Pro"},
       {4, "Dana", 0, "Am"},
       {5, "Eli", 0}},
      {{1, "Dana", 0, "Am"}, {2, "Cody", 10, "Pro"}, {3, "Brook", 0, "Am"}, {4, "Avery", 0, "Am"}}},
     "[points]\npositions = [10, 6, 4, 3, 2]\nper_start = 1\nled_a_lap = 0\nled_most_laps = 2\n"
     "[races]\nR02 = { multiplier = 2 }\n"
     "[drivers]\nAvery = { class = \"Pro\" }\nCody = { adjustment = -3 }\n"
     "Dana = { adjustment = -2 }\n"
     "[classes]\nscoring = \"class-position\"\n[classes.Am]\npositions = [5, 3]\n",
     // Avery is Pro by the rules, whatever the file says; Eli has no class.
     // R01, Pro: Avery 1st 10 + 1 + 2 for the most laps led = 13, Cody 6 + 1.
     //      Am (5, 3): Brook 5 + 1, Dana 3 + 1.
     // R02 x 2, Pro: Cody (10 + 1) x 2 + 2 x 2 = 26, Avery (6 + 1) x 2 = 14.
     //      Am: Dana (5 + 1) x 2 = 12, Brook (3 + 1) x 2 = 8.
     // Pro: Cody 7 + 26 - 3 = 30, Avery 27. Am: Dana 4 + 12 - 2 = 14 and
     // Brook 14 are equal; Dana's 24 (13 x 2 - 2) stands above Brook's 17 in
     // the driver standings.
     {},
     {{"Am", {{1, "Dana", 14, {4, 12}}, {2, "Brook", 14, {6, 8}}}},
      {"Pro", {{1, "Cody", 30, {7, 26}}, {2, "Avery", 27, {13, 14}}}}}},
    {"class-position scoring leaves out the races the driver's season drops",
     {{{1, "X", 0}, {2, "Yan", 0, "GT3"}, {3, "Zed", 0, "GT3"}},
      {{1, "Zed", 0, "GT3"}, {2, "Yan", 0, "GT3"}, {3, "X", 0}}},
     "[points]\npositions = [10, 6]\nled_a_lap = 0\nled_most_laps = 0\n"
     "[season]\ndrop_worst = 1\n[classes]\nscoring = \"class-position\"\n",
     // Overall Yan 6, 6 and Zed 0, 10 both drop R01. In the class Yan scores
     // 10 then 6, Zed 6 then 10: without R01, Zed 10 and Yan 6.
     {},
     {{"GT3", {{1, "Zed", 10, {6, 10}}, {2, "Yan", 6, {10, 6}}}}}},
    {"class positions follow the classification after penalties",
     {{{1, "Avery", 0, "GT3"},
       {2, "Xan", 0, "Am"},
       {3, "Brook", 0, "GT3"},
       {4, "Cody", 0, "GT3"},
       {5, "Dana", 0, "GT3", "", 4}}},
     "[points]\npositions = [10, 6, 4, 3]\nper_start = 1\nled_a_lap = 0\nled_most_laps = 0\n"
     "[season]\nclassified_percent = 50\n"
     "[[races.R01.penalties]]\ndriver = \"Avery\"\ndisqualified = true\n"
     "[[races.R01.penalties]]\ndriver = \"Cody\"\npoints = -2\n"
     "[classes]\nscoring = \"class-position\"\n",
     // Dana's 4 laps are below 50 % of the winner's 10: not classified. The
     // race stands Xan, Brook, Cody, Dana, then the disqualified Avery.
     // GT3: Brook first of the class 10 + 1, Cody 6 + 1 - 2, Dana per_start
     // alone, Avery nothing. Am: Xan 10 + 1.
     {},
     {{"Am", {{1, "Xan", 11, {11}}}},
      {"GT3",
       {{1, "Brook", 11, {11}}, {2, "Cody", 5, {5}}, {3, "Dana", 1, {1}}, {4, "Avery", 0, {0}}}}}},
    {"a team's best two cars, a driver changing teams and a team from the file",
     {{{1, "Avery", 0}, {2, "Cody", 0}, {3, "Brook", 0}, {4, "Dana", 0}, {5, "Eli", 0, "", "Lark"}},
      {{1, "Cody", 0}, {2, "Brook", 0}, {3, "Avery", 0}, {4, "Eli", 0, "", "Lark"}, {5, "Dana", 0}},
      {{1, "Dana", 0},
       {2, "Cody", 0},
       {3, "Avery", 0},
       {4, "Brook", 0},
       {5, "Eli", 0, "", "Lark"}}},
     "[points]\npositions = [10, 8, 6, 4, 2]\nled_a_lap = 0\nled_most_laps = 0\n"
     "[season]\ndrop_worst = 1\n"
     "[drivers]\nAvery = { team = \"Harrow\" }\nBrook = { team = \"Harrow\" }\n"
     "Cody = { team = { R03 = \"Vance\", R02 = \"Harrow\", R09 = \"Lark\" } }\n"
     "Dana = { team = \"Vance\", adjustment = -5 }\n"
     "[teams]\nbest_per_race = 2\n",
     // Cody has no team in R01, Harrow's in R02, Vance's from R03 on.
     // R01: Harrow Avery 10 + Brook 6, Vance Dana 4, Lark Eli 2.
     // R02: Harrow Cody 10 + Brook 8 (Avery's 6 is the third), Vance 2, Lark 4.
     // R03: Harrow Avery 6 + Brook 4, Vance Dana 10 + Cody 8, Lark 2.
     // Dropped results and adjustments do not count: the driver standings
     // are Cody 18, Avery 16, Brook 14, Dana 9, Eli 6.
     {{1, "Harrow", 44, {"Cody", "Avery", "Brook"}, {16, 18, 10}},
      {2, "Vance", 24, {"Cody", "Dana"}, {4, 2, 18}},
      {3, "Lark", 8, {"Eli"}, {2, 4, 2}}},
     {},
     {"quillmark.toml: drivers.Cody.team.R09 is not among the races scored"}},
    {"a team table alone scores every car; a race without a car of the team is none",
     {{{1, "Avery", 0}, {2, "Brook", 0}}, {{1, "Brook", 0}, {2, "Avery", 0}}},
     "[points]\npositions = [10, 8]\nled_a_lap = 0\nled_most_laps = 0\n"
     "[drivers]\nAvery = { team = { R02 = \"Harrow\" } }\nBrook = { team = \"Harrow\" }\n",
     // R01: Brook 8. R02: Brook 10 + Avery 8.
     {{1, "Harrow", 26, {"Avery", "Brook"}, {8, 18}}},
     {}},
};

TEST(LeagueRules, TeamsAndClassesScoreRaceByRace) {
  for (const RaceByRaceCase& c : kRaceByRaceCases) {
    SCOPED_TRACE(c.title);
    const Rules rules = ParseRules(c.rules);
    const ComputedSeason season = ComputeSeason(SimRaces(c.races), rules);
    const std::vector<SeasonRow> ranked =
        ViewRows(kPointsView, season.league.table, season.league.tie_break);
    EXPECT_EQ(LeagueTeamStandings(season, ranked, rules), c.teams);
    EXPECT_EQ(LeagueClassStandings(season, ranked, rules), c.classes);
    std::vector<std::string> warnings = season.scored.warnings;
    warnings.insert(warnings.end(), season.league.warnings.begin(), season.league.warnings.end());
    EXPECT_EQ(warnings, c.warnings);
  }
}

}  // namespace
}  // namespace qm::testing
