// The settings file: reading every key, refusing bad files with their one-line
// message, finding the file in any case, and printing the rules back.
#include "season/rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <span>
#include <sstream>
#include <string>

#include "tests/season/season_fixture.h"

namespace qm {
namespace {

// Two tests share this text: ReadsEveryKey checks its figures one by one, and
// ThePrintedRulesReadBackAsThemselves prints and re-reads it, so a changed value has to be
// followed in both. The bonus and start figures differ from the fixed ones (led_a_lap is 3, not 5;
// pole is 7, not 0), so a key that was skipped would show as its fixed value. Team, class and
// adjustment stand under "Keaton Kestrelwood" because the parser refuses them on a driver that
// same_as renames.
constexpr char kLeagueFile[] = R"(# a league of its own
[points]
positions = [10, 8, 6]
other_positions = 1
per_start = 2
led_a_lap = 3
led_most_laps = 4
pole = 7

[season]
drop_worst = 2
tie_break = "countback"

[races]
"WEEK12.STN" = { multiplier = 2 }
week03 = { multiplier = 0 }

[drivers]
"J. Kestrelwood" = { same_as = "Keaton Kestrelwood" }
"Keaton Kestrelwood" = { adjustment = -25, team = "Harrow Motorsport", class = "Pro" }

[drivers."Ada \"Quick\" Lin"]
class = "Am"

[export]
formats = ["html", "csv"]
)";

// count_best has no place in this file: drop_worst is given, and the parser refuses a file with
// both. It is read, with penalties and the fastest lap, in a later test that has its own text.
TEST(RulesTest, ReadsEveryKey) {
  const Rules rules = ParseRules(kLeagueFile);
  EXPECT_EQ(rules.points.positions, (std::vector<int16_t>{10, 8, 6}));
  EXPECT_EQ(rules.points.other_positions, 1);
  EXPECT_EQ(rules.points.per_start, 2);
  EXPECT_EQ(rules.points.led_a_lap, 3);
  EXPECT_EQ(rules.points.led_most_laps, 4);
  EXPECT_EQ(rules.points.pole, 7);
  EXPECT_EQ(rules.drop_worst, 2);
  EXPECT_EQ(rules.tie_break, TieBreak::kCountback);
  EXPECT_EQ(rules.MultiplierOf("WEEK12.STN"), 2);
  // Race keys ignore letter case, unlike the driver names checked below.
  EXPECT_EQ(rules.MultiplierOf("week12.stn"), 2);
  EXPECT_EQ(rules.MultiplierOf("WEEK03.STN"), 0);  // a key without extension names the .STN file
  // A race the file does not name counts once. The 0 of WEEK03.STN above is therefore a real
  // setting, a race that counts for nothing, and must not be taken for "not given".
  EXPECT_EQ(rules.MultiplierOf("WEEK01.STN"), 1);
  EXPECT_EQ(rules.SeasonNameOf("J. Kestrelwood"), "Keaton Kestrelwood");
  EXPECT_EQ(rules.SeasonNameOf("j. kestrelwood"), "j. kestrelwood");  // names match exactly
  const DriverRule* keaton = rules.RuleOf("Keaton Kestrelwood");
  // RuleOf returns a null pointer for a driver without a rule. ASSERT leaves the test here, where
  // EXPECT would go on to dereference it.
  ASSERT_NE(keaton, nullptr);
  EXPECT_EQ(keaton->adjustment, -25);
  EXPECT_EQ(keaton->team, "Harrow Motorsport");
  EXPECT_EQ(keaton->class_name, "Pro");
  ASSERT_NE(rules.RuleOf("Ada \"Quick\" Lin"), nullptr);
  EXPECT_EQ(rules.RuleOf("Ada \"Quick\" Lin")->class_name, "Am");
  EXPECT_EQ(rules.export_formats, (std::vector<std::string>{"html", "csv"}));
}

// Each whole-number setting is read into its figure, printed under its key and
// counted toward the bonus a race allows when it is a bonus.
TEST(RulesTest, EveryNumberSettingIsReadPrintedAndCountedByItsRow) {
  // The cases come from the Settings() table itself, so a new whole-number row is tested without a
  // change here. It has to accept 7 on its own: a row whose range ends below 7 would make
  // ParseRules throw out of the loop.
  for (const Setting& setting : Settings()) {
    if (setting.type != SettingType::kWholeNumber) continue;
    const std::string key = std::string(setting.key) + " = 7";
    // A setting of an entry needs an entry to stand in, giving "[races]\nR01 = { multiplier = 7
    // }\n"; the others stand directly under their table, as in "[points]\npole = 7\n".
    const Rules rules = ParseRules("[" + std::string(setting.table) + "]\n" +
                                   (setting.of_entry ? "R01 = { " + key + " }" : key) + "\n");
    // The 0 asks for the first entry, R01, where the setting belongs to one. The value is a
    // variant, so 7 is given as int64_t to compare with the alternative that std::get<int64_t>
    // reads below.
    EXPECT_EQ(setting.access.get(rules, 0), SettingValue(int64_t{7})) << setting.key;
    // The characters around the key are part of the search. A leading line break rejects a line
    // printed as a comment, such as "# count_best = 7", and a key that is merely the tail of a
    // longer one; the end rejects a figure such as 70.
    EXPECT_NE(RulesText(rules).find(setting.of_entry ? " " + key + " }\n" : "\n" + key + "\n"),
              std::string::npos)
        << setting.key;
    // BonusPerRace is given PointsRules alone, so the figure of a race or driver entry cannot
    // reach it.
    if (setting.of_entry) continue;
    const int fixed_bonus = BonusPerRace(PointsRules{});
    const int64_t fixed_value = std::get<int64_t>(setting.access.get(Rules{}, 0));
    // Replacing one bonus changes the sum by 7 less its fixed value. led_a_lap is fixed at 5, so
    // the sum grows by 2; pole is fixed at 0, so it grows by 7. A setting not marked as a bonus
    // must leave the sum as it was.
    EXPECT_EQ(BonusPerRace(rules.points), fixed_bonus + (setting.bonus ? 7 - fixed_value : 0))
        << setting.key;
  }
}

// Rules{} is the program's fixed scoring, and equality with it is how the tests recognise a file
// that changes nothing. Stating a fixed value outright, such as led_a_lap = 5, must leave no trace
// that it was given, or the third comparison would fail.
TEST(RulesTest, AnEmptyFileAndOneStatingTheFixedRulesAreTheFixedRules) {
  EXPECT_EQ(ParseRules(""), Rules{});
  EXPECT_EQ(ParseRules(RulesText(Rules{})), Rules{});
  EXPECT_EQ(ParseRules("[points]\nled_a_lap = 5\n[season]\ntie_break = \"first-appearance\"\n"),
            Rules{});
}

TEST(RulesTest, ThePrintedRulesReadBackAsThemselves) {
  const Rules rules = ParseRules(kLeagueFile);
  // Comparing whole Rules catches a setting that is read but not printed, since it would come back
  // with its fixed value. It cannot catch a poor spelling that still parses, which is why the
  // searches below pin parts of the text.
  EXPECT_EQ(ParseRules(RulesText(rules)), rules);
  const std::string text = RulesText(rules);
  // The driver was given as a table of its own, [drivers."Ada \"Quick\" Lin"], and is printed as
  // an inline entry. The quotes in the name must be escaped again, or the printed file would be
  // refused on reading.
  EXPECT_NE(text.find("\"Ada \\\"Quick\\\" Lin\" = { class = \"Am\" }\n"), std::string::npos);
  EXPECT_NE(text.find("tie_break = \"countback\"\n"), std::string::npos);
  // The fixed rules print every key, the fixed table ten places a line.
  const std::string fixed = RulesText(Rules{});
  EXPECT_NE(fixed.find("positions = [\n  175, 170, 165, 160, 155, 150, 146, 142, 138, 134,\n"),
            std::string::npos);
  // The last line of places ends without a comma, and the closing bracket stands on a line of its
  // own.
  EXPECT_NE(fixed.find("\n  70, 67, 64, 61, 58, 55, 52, 49, 46, 43\n]\n"), std::string::npos);
  for (const char* key : {"other_positions = 0", "per_start = 0", "led_a_lap = 5",
                          "led_most_laps = 5", "pole = 0", "drop_worst = 0", "formats = []"}) {
    // With a line break on both sides the key must be a whole line, so "drop_worst = 0" is found
    // as a live setting and not inside a comment.
    EXPECT_NE(fixed.find(std::string("\n") + key + "\n"), std::string::npos) << key;
  }
}

// The stewards' decisions, the minimum distance, count_best, the fastest
// lap and an adjustment's reason: read, printed with their comments, and
// read back as themselves; their neutral values are the fixed rules.
TEST(RulesTest, ReadsAndPrintsPenaltiesAndTheirNeighbours) {
  const Rules rules = ParseRules(
      "[points]\nfastest_lap = 3\nfastest_lap_top = 10\n"
      "[season]\ncount_best = 8\nclassified_percent = 75\n"
      "[races]\nweek02 = { multiplier = 2 }\n"
      "[[races.\"WEEK03.STN\".penalties]]\ndriver = \"Keaton \\\"K\\\"\"\nseconds = 5\n"
      "reason = \"Causing a collision, turn 1\"\n"
      "[[races.\"WEEK03.STN\".penalties]]\ndriver = \"Orrin\"\ndisqualified = true\n"
      "[[races.\"WEEK03.STN\".penalties]]\ndriver = \"Avery\"\npoints = -10\n"
      "[[races.\"WEEK03.STN\".penalties]]\ndriver = \"Brook\"\npositions = 3\n"
      "[drivers]\nAvery = { adjustment = -25, reason = \"Unsafe release\" }\n");
  EXPECT_EQ(rules.points.fastest_lap, 3);
  EXPECT_EQ(rules.points.fastest_lap_top, 10);
  EXPECT_EQ(rules.count_best, 8);
  EXPECT_EQ(rules.classified_percent, 75);
  ASSERT_NE(rules.RaceRuleOf("WEEK03.STN"), nullptr);
  const std::vector<Penalty>& penalties = rules.RaceRuleOf("WEEK03.STN")->penalties;
  // A disqualification carries no figure, so its value is 0, and a reason left out is nullopt, not
  // an empty text. Avery's points penalty has no reason although the driver's season adjustment
  // has one: the two are kept apart.
  EXPECT_EQ(penalties,
            (std::vector<Penalty>{
                {"Keaton \"K\"", PenaltyKind::kSeconds, 5, "Causing a collision, turn 1", 9},
                {"Orrin", PenaltyKind::kDisqualified, 0, std::nullopt, 13},
                {"Avery", PenaltyKind::kPoints, -10, std::nullopt, 16},
                {"Brook", PenaltyKind::kPositions, 3, std::nullopt, 19},
            }));
  EXPECT_EQ(rules.RuleOf("Avery")->adjustment_reason, "Unsafe release");
  EXPECT_FALSE(rules.ScoresAsFixed());

  // The lines are compared separately because equality of penalties does not depend on them: the
  // round trip below must hold although the printed text puts the penalties on other lines. Each
  // number is that of the [[...]] header, not of the driver or the figure under it.
  std::vector<size_t> lines;
  for (const Penalty& penalty : penalties) lines.push_back(penalty.line);
  EXPECT_EQ(lines, (std::vector<size_t>{9, 13, 16, 19}));

  const std::string text = RulesText(rules);
  EXPECT_EQ(ParseRules(text), rules);
  // Once count_best is in use, drop_worst must be printed as a comment. The parser refuses a file
  // that gives both keys, even with drop_worst = 0, so two live lines would make the printed rules
  // unreadable to the program.
  EXPECT_NE(text.find("\n# drop_worst = 0\n# Or: only each driver's N best race scores count (not "
                      "with drop_worst)\ncount_best = 8\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nAvery = { adjustment = -25, reason = \"Unsafe release\" }\n"),
            std::string::npos);

  // The fixed rules print every new key, the one of drop_worst and count_best
  // not in use as a comment.
  const std::string fixed = RulesText(Rules{});
  const std::string penalties_example =
      "# \"WEEK03.STN\" = { penalties = [{ driver = \"Keaton Kestrelwood\", positions = 3, "
      "reason = \"Causing a collision\" }] }";
  // Here the pair is reversed: with neither in use, drop_worst is the live line and count_best the
  // comment. The penalties example also starts with #, so reading the printed file back creates no
  // penalty.
  for (const char* key :
       {"fastest_lap = 0", "fastest_lap_top = 0", "drop_worst = 0", "# count_best = 0",
        "classified_percent = 0", penalties_example.c_str()}) {
    EXPECT_NE(fixed.find(std::string("\n") + key + "\n"), std::string::npos) << key;
  }
  // ScoresAsFixed asks whether the scoring differs, not whether keys were given. Zeros turn these
  // settings off, and a reason without an adjustment moves no points. drop_worst is left out
  // because it may not stand beside count_best, whatever their values.
  EXPECT_EQ(ParseRules("[points]\nfastest_lap = 0\nfastest_lap_top = 0\n"
                       "[season]\ncount_best = 0\nclassified_percent = 0\n"
                       "[drivers]\nAvery = { reason = \"none\" }\n")
                .ScoresAsFixed(),
            true);
}

// The league's name, race labels, team tables and class scoring: read,
// printed and read back as themselves; without them the printed file names
// them in comments and their neutral values are the fixed rules.
TEST(RulesTest, ReadsAndPrintsTheLeaguesNamesTeamsAndClasses) {
  // This text mixes the spellings a user may choose: race keys with and without .STN, and class
  // names quoted and bare. "Pro Am" is deliberately placed before Am, as the expected list below
  // has them the other way round.
  constexpr char kFile[] = R"([season]
name = "Thursday Night \"League\""
[races]
week03 = { label = "Round 3, Brands Hatch" }
[drivers]
"Ann Lee" = { team = { "WEEK01.STN" = "Harrow", week07 = "Vance" }, class = "Pro" }
[teams]
best_per_race = 2
[classes]
scoring = "class-position"
[classes."Pro Am"]
positions = [5, 3, 1]
[classes.Am]
)";
  const Rules rules = ParseRules(kFile);
  EXPECT_EQ(rules.league_name, "Thursday Night \"League\"");
  ASSERT_NE(rules.RaceRuleOf("WEEK03.STN"), nullptr);
  EXPECT_EQ(rules.RaceRuleOf("WEEK03.STN")->label, "Round 3, Brands Hatch");
  // A label alone leaves the multiplier at 1, and the printed entry then states that 1 beside the
  // label.
  EXPECT_EQ(rules.MultiplierOf("WEEK03.STN"), 1);
  const DriverRule* ann = rules.RuleOf("Ann Lee");
  ASSERT_NE(ann, nullptr);
  // A team is held in one of two forms. A plain string sets team; a table by race fills team_from
  // and leaves team as nullopt. The race keys stay as written, so week07 gains neither capitals
  // nor an extension.
  EXPECT_EQ(ann->team, std::nullopt);
  EXPECT_EQ(ann->team_from, (std::vector<TeamFrom>{{"WEEK01.STN", "Harrow"}, {"week07", "Vance"}}));
  EXPECT_EQ(rules.best_per_race, 2);
  EXPECT_EQ(rules.class_scoring, ClassScoring::kClassPosition);
  // The classes come out by name, not in the order of the file. An empty table such as
  // [classes.Am] still declares its class; its positions are nullopt, which differs from a list
  // with no places.
  EXPECT_EQ(rules.classes, (std::vector<ClassRule>{{"Am", std::nullopt},
                                                   {"Pro Am", std::vector<int16_t>{5, 3, 1}}}));
  EXPECT_TRUE(rules.TeamsScoreByRace());
  EXPECT_FALSE(rules.ScoresAsFixed());
  const std::string text = RulesText(rules);
  EXPECT_EQ(ParseRules(text), rules);
  EXPECT_NE(text.find("\nweek03 = { multiplier = 1, label = \"Round 3, Brands Hatch\" }\n"),
            std::string::npos)
      << text;

  const std::string fixed = RulesText(Rules{});
  // Optional names and examples are printed as comments, while settings with a neutral value, such
  // as best_per_race = 0, are printed live.
  for (const char* line : {"# name = \"\"", "best_per_race = 0", "scoring = \"overall\"",
                           "# Pro = { positions = [25, 18, 15, 12, 10] }"}) {
    EXPECT_NE(fixed.find(std::string("\n") + line + "\n"), std::string::npos) << line;
  }
  // Neutral values score as the fixed rules; a name and labels score nothing.
  const Rules neutral = ParseRules(
      "[season]\nname = \"L\"\n[races]\nR01 = { label = \"One\" }\n[teams]\nbest_per_race = 0\n"
      "[classes]\nscoring = \"overall\"\n");
  // The neutral file does hold a league name and a race label, so it is not equal to Rules{}.
  // ScoresAsFixed must still be true, which makes it the weaker question of the two.
  EXPECT_TRUE(neutral.ScoresAsFixed());
  EXPECT_FALSE(neutral.TeamsScoreByRace());
}

// The text and message are plain pointers, which suits string literals. Texts put together at run
// time need an owner, so the nesting test further down keeps its own struct with std::string.
struct BadFile {
  const char* text;
  const char* message;
  bool whole = true;  // false: the message starts so (the parser's own account)
};

// Each file is refused with its message, on one line.
void ExpectRefused(std::span<const BadFile> cases) {
  // Failures are recorded without leaving the loop, so one run shows all the cases that went
  // wrong. Only RulesError is caught: an exception of another type escapes and fails the calling
  // test.
  for (const BadFile& c : cases) {
    try {
      ParseRules(c.text);
      // Reached when ParseRules returns normally. Without this line an accepted bad file would
      // pass unnoticed, since the checks stand in the catch block.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const RulesError& error) {
      const std::string message = error.what();
      // For a prefix case the message is cut to the length of the expected text. substr clamps the
      // count, so a message shorter than expected compares as different instead of throwing.
      EXPECT_EQ(c.whole ? message : message.substr(0, std::strlen(c.message)), c.message) << c.text;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

TEST(RulesTest, RefusesABadFileWithItsLineAndKey) {
  const BadFile cases[] = {
      {"[points]\npositions = [10, 8, 6, -1]\n",
       "quillmark.toml line 2: points.positions[3] must be a whole number from 0 to 32767"},
      {"\n\n[points]\npositions = [\n 10,\n 8.5]\n",
       "quillmark.toml line 6: points.positions[1] must be a whole number from 0 to 32767"},
      {"[points]\npositions = 10\n",
       "quillmark.toml line 2: points.positions must be a list such as [25, 18, 15]"},
      {"[points]\nled_a_lapp = 5\n",
       "quillmark.toml line 2: points.led_a_lapp is not a known setting"},
      {"[points]\npole = 32768\n",
       "quillmark.toml line 2: points.pole must be a whole number from 0 to 32767"},
      {"[points]\nper_start = \"2\"\n",
       "quillmark.toml line 2: points.per_start must be a whole number from 0 to 32767"},
      {"[pointz]\npole = 1\n",
       "quillmark.toml line 1: pointz is not a known setting; the settings stand in the tables "
       "[points], [season], [races], [drivers], [teams], [classes] and [export]"},
      {"drop_worst = 1\n",
       "quillmark.toml line 1: drop_worst is not a known setting; the settings stand in the "
       "tables [points], [season], [races], [drivers], [teams], [classes] and [export]"},
      {"points = 5\n", "quillmark.toml line 1: points must be a table such as [points]"},
      {"[season]\ndrop_worst = 500\n",
       "quillmark.toml line 2: season.drop_worst must be a whole number from 0 to 499"},
      {"[season]\ntie_break = \"count-back\"\n",
       "quillmark.toml line 2: season.tie_break must be \"first-appearance\" or \"countback\""},
      {"[races]\n\"WEEK12.STN\" = { multiplier = 11 }\n",
       "quillmark.toml line 2: races.\"WEEK12.STN\".multiplier must be a whole number from 0 to "
       "10"},
      {"[races]\n\"WEEK12.STN\" = 2\n",
       "quillmark.toml line 2: races.\"WEEK12.STN\" must be a table such as { multiplier = 2 }"},
      {"[races]\n\"WEEK12.STN\" = { multiplyer = 2 }\n",
       "quillmark.toml line 2: races.\"WEEK12.STN\".multiplyer is not a known setting"},
      {"[races]\nweek12 = { multiplier = 2 }\n\"WEEK12.STN\" = { multiplier = 3 }\n",
       "quillmark.toml line 2: races.week12 names the same race as races.\"WEEK12.STN\""},
      {"[drivers]\n\"Ann Lee\" = { adjustment = -32769 }\n",
       "quillmark.toml line 2: drivers.\"Ann Lee\".adjustment must be a whole number from -32768 "
       "to 32767"},
      {"[drivers]\n\"Ann Lee\" = { team = 7 }\n",
       "quillmark.toml line 2: drivers.\"Ann Lee\".team must be a string in quotes"},
      {"[drivers]\n\"Ann Lee\" = { tema = \"X\" }\n",
       "quillmark.toml line 2: drivers.\"Ann Lee\".tema is not a known setting"},
      {"[drivers]\n\"Ann Lee\" = { same_as = \"Ann Lee\" }\n",
       "quillmark.toml line 2: drivers.\"Ann Lee\".same_as renames the driver to itself"},
      {"[drivers]\nA = { same_as = \"B\" }\nB = { same_as = \"C\" }\n",
       "quillmark.toml line 2: drivers.A.same_as names \"B\", which is itself renamed; name the "
       "driver it becomes"},
      {"[drivers]\nA = { same_as = \"B\", team = \"T\" }\n",
       "quillmark.toml line 2: drivers.A is renamed, so its adjustment, team and class belong to "
       "\"B\""},
      {"[export]\nformats = [\"html\", \"pdf\"]\n",
       "quillmark.toml line 2: export.formats[1] must be one of txt, csv, json, html, xlsx"},
      {"[export]\nformat = [\"html\"]\n",
       "quillmark.toml line 2: export.format is not a known setting"},
      {"[[races.R1.penalties]]\ndriver = \"A\"\npoints = 1\nseconds = 2\n",
       "quillmark.toml line 4: races.R1.penalties[0] gives both points and seconds; each penalty "
       "is an entry of its own"},
      {"\n[[races.R1.penalties]]\ndriver = \"A\"\nreason = \"x\"\n",
       "quillmark.toml line 2: races.R1.penalties[0] needs one of points, positions, seconds or "
       "disqualified"},
      {"[[races.R1.penalties]]\npositions = 1\n",
       "quillmark.toml line 1: races.R1.penalties[0] needs a driver"},
      {"[[races.R1.penalties]]\ndriver = \"A\"\ndisqualified = false\n",
       "quillmark.toml line 3: races.R1.penalties[0].disqualified must be true (leave it out "
       "otherwise)"},
      {"[[races.R1.penalties]]\ndriver = \"A\"\npositions = -1\n",
       "quillmark.toml line 3: races.R1.penalties[0].positions must be a whole number from 0 to "
       "500"},
      {"[[races.R1.penalties]]\ndriver = \"A\"\nsconds = 5\n",
       "quillmark.toml line 3: races.R1.penalties[0].sconds is not a known setting"},
      {"[races]\nR1 = { penalties = 5 }\n",
       "quillmark.toml line 2: races.R1.penalties must be a list such as [{ driver = \"Keaton "
       "Kestrelwood\", seconds = 5 }]"},
      {"[season]\ndrop_worst = 0\ncount_best = 2\n",
       "quillmark.toml line 3: season.count_best and season.drop_worst cannot both be given; give "
       "one of them"},
      {"[season]\nclassified_percent = 101\n",
       "quillmark.toml line 2: season.classified_percent must be a whole number from 0 to 100"},
      {"[drivers]\nA = { adjustment = -5, reason = 5 }\n",
       "quillmark.toml line 2: drivers.A.reason must be a string in quotes"},
      {"[season]\nname = 7\n", "quillmark.toml line 2: season.name must be a string in quotes"},
      {"[races]\nR01 = { label = \" One\" }\n",
       "quillmark.toml line 2: races.R01.label must be a name without blanks at its start or "
       "end"},
      {"[drivers]\nA = { team = {} }\n",
       "quillmark.toml line 2: drivers.A.team must name a race from which the team holds, such "
       "as { \"WEEK01.STN\" = \"Harrow\" }"},
      {"[drivers]\nA = { team = { R01 = \"X\", \"r01.stn\" = \"Y\" } }\n",
       "quillmark.toml line 2: drivers.A.team.\"r01.stn\" names the same race as "
       "drivers.A.team.R01"},
      {"[drivers]\nA = { team = { R01 = 1 } }\n",
       "quillmark.toml line 2: drivers.A.team.R01 must be a string in quotes"},
      {"[teams]\nbest_per_race = 501\n",
       "quillmark.toml line 2: teams.best_per_race must be a whole number from 0 to 500"},
      {"[teams]\nbest = 2\n", "quillmark.toml line 2: teams.best is not a known setting"},
      {"[classes]\nscoring = \"class\"\n",
       "quillmark.toml line 2: classes.scoring must be \"overall\" or \"class-position\""},
      {"[classes.scoring]\npositions = [1]\n",
       "quillmark.toml line 1: classes.scoring must be \"overall\" or \"class-position\""},
      {"[classes.Pro]\npositions = [1, -2]\n",
       "quillmark.toml line 2: classes.Pro.positions[1] must be a whole number from 0 to 32767"},
      {"[classes]\nPro = { points = [1] }\n",
       "quillmark.toml line 2: classes.Pro.points is not a known setting"},
      {"[classes]\nPro = 3\n",
       "quillmark.toml line 2: classes.Pro must be a table such as { positions = [25, 18, 15] }"},
      {"[points]\npole = 1\npole = 2\n", "quillmark.toml line 3: ", false},
      {"\n[points\n", "quillmark.toml line 2: ", false},
      {"[season]\ntie_break = t\n\n", "quillmark.toml line 2: ", false},  // quotes "t\n"
  };
  // The last three cases compare just the start of the message; the next test gives the same three
  // texts with their full wording.
  ExpectRefused(cases);
}

// Text that is no TOML is refused in the program's words, naming the line,
// the key or table where it can, and what to write instead.
TEST(RulesTest, RefusesTextThatIsNoTomlInItsOwnWords) {
  const BadFile cases[] = {
      {"[drivers.\"Bob Smith\"]\nteam = \"X\"\n[drivers.\"Bob Smith\"]\nteam = \"Y\"\n",
       "quillmark.toml line 3: [drivers.\"Bob Smith\"] is given twice"},
      {"[drivers]\nBob = { team = \"X\" }\n[drivers.Bob]\nclass = \"Y\"\n",
       "quillmark.toml line 3: [drivers.Bob] is given twice"},
      {"[points]\npole = 1\npole = 2\n", "quillmark.toml line 3: points.pole is given twice"},
      {"[drivers]\nBob = { team = \"X\", team = \"Y\" }\n",
       "quillmark.toml line 2: drivers.Bob.team is given twice"},
      {"\n[drivers]\n\"Bob \"A\" Smith\" = { team = \"X\" }\n",
       "quillmark.toml line 3: drivers: a name in quotes holds a quote that is not escaped: write "
       "\\\" inside the quotes"},
      {"[drivers.\"Bob \"A\" Smith\"]\n",
       "quillmark.toml line 1: [drivers.\"Bob \"A\" Smith\"]: a name in quotes holds a quote that "
       "is not escaped: write \\\" inside the quotes"},
      {"[season]\ntie_break = \"count\"back\"\n",
       "quillmark.toml line 2: season.tie_break: a text in quotes holds a quote that is not "
       "escaped: write \\\" inside the quotes"},
      {"[drivers]\n\"Bob = { team = \"X\" }\n",
       "quillmark.toml line 2: drivers: a name in quotes must be closed before its ="},
      {"[drivers]\nBob Smith = { team = \"X\" }\n",
       "quillmark.toml line 2: drivers: a name with blanks must be in quotes: \"Bob Smith\""},
      {"[drivers]\nBob = { team = \"X }\n",
       "quillmark.toml line 2: drivers.Bob.team: a text in quotes is not closed on its line"},
      {"[drivers]\nBob = { team = \"X\\q\" }\n",
       "quillmark.toml line 2: drivers.Bob.team: a text in quotes holds a \\ that starts no "
       "escape: write \\\\ for a backslash"},
      {"\n[points\n", "quillmark.toml line 2: the table header [points must end in ] on its line"},
      {"[points]\npole =\n", "quillmark.toml line 2: points.pole: = must be followed by a value"},
      {"[points]\npole 1\n",
       "quillmark.toml line 2: points: pole must be followed by = and its value"},
      {"[points]\npositions = [\n 10,\n 8 9]\n",
       "quillmark.toml line 4: points.positions: the values of a list are parted by commas"},
      {"[points]\npositions = [1, 2\n",
       "quillmark.toml line 2: points.positions: the file ends, but the list [ ... ] is not "
       "closed"},
      {"[points]\npole = 99999999999999999999\n",
       "quillmark.toml line 2: points.pole: the number is too large"},
      {"[season]\ntie_break = t\n\n",
       "quillmark.toml line 2: season.tie_break: the value is none of a number, a text in quotes, "
       "a list [ ] or a table { } (expected 'true', saw 't\\u000A')"},
      {"\xff\n", "quillmark.toml line 1: the file must be UTF-8 text; this line is not"},
  };
  ExpectRefused(cases);
}

// Every name the file gives must be one a standings file could hold: the
// refusal names the line and the key, and the message stays on one line.
TEST(RulesTest, RefusesNamesThatNoStandingsFileHolds) {
  // The doubled backslashes leave the escape for the TOML parser, so names are judged after
  // decoding: \\n arrives as a real line break, U+000A. Control characters are judged before
  // blanks at the ends, which is why "\tPro" is refused for U+0009 and not for a leading blank. A
  // key holding such a character is shown escaped in the message.
  const BadFile cases[] = {
      {"[drivers]\nA = { same_as = \"Orrin\\nOakhollow\" }\n",
       "quillmark.toml line 2: drivers.A.same_as must be a name without control characters (it "
       "holds U+000A)"},
      {"[drivers]\nA = { same_as = \"Orrin\\rOakhollow\" }\n",
       "quillmark.toml line 2: drivers.A.same_as must be a name without control characters (it "
       "holds U+000D)"},
      {"[drivers]\n\n\"Orrin\\u0085Oakhollow\" = { adjustment = 1 }\n",
       "quillmark.toml line 3: drivers.\"Orrin\\u0085Oakhollow\" must be a name without control "
       "characters (it holds U+0085)"},
      {"[drivers]\nA = { team = \"Lark\\u007F\" }\n",
       "quillmark.toml line 2: drivers.A.team must be a name without control characters (it holds "
       "U+007F)"},
      {"[drivers]\nA = { class = \"\\tPro\" }\n",
       "quillmark.toml line 2: drivers.A.class must be a name without control characters (it "
       "holds U+0009)"},
      {"[drivers]\n\"\" = { adjustment = 1 }\n",
       "quillmark.toml line 2: drivers.\"\" must be a name, not empty or blank"},
      {"[drivers]\nA = { team = \"   \" }\n",
       "quillmark.toml line 2: drivers.A.team must be a name, not empty or blank"},
      {"[drivers]\nA = { class = \"\" }\n",
       "quillmark.toml line 2: drivers.A.class must be a name, not empty or blank"},
      {"[drivers]\n\" Ann Lee\" = { adjustment = 1 }\n",
       "quillmark.toml line 2: drivers.\" Ann Lee\" must be a name without blanks at its start or "
       "end"},
      {"[drivers.A]\nsame_as = \"Ann Lee \"\n",
       "quillmark.toml line 2: drivers.A.same_as must be a name without blanks at its start or "
       "end"},
  };
  ExpectRefused(cases);
  // Letters of any script, inner blanks and punctuation are names.
  const Rules rules = ParseRules(
      "[drivers]\n\"\u00c0ke \u00d8sterg\u00e5rd\" = { team = \"\u00c9quipe \u00c0\", class = "
      "\"A-B (2)\" }\n");
  // The single backslashes above are resolved by the compiler, so the parser receives the letters
  // themselves. This needs narrow string literals encoded as UTF-8.
  ASSERT_EQ(rules.drivers.size(), 1u);
  EXPECT_EQ(rules.drivers[0].team, "\u00c9quipe \u00c0");
}

// Joins the part to itself the given number of times; zero gives an empty string. It builds both
// the deep texts and the long names expected back from them.
std::string Repeated(std::string_view part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// The text is measured before the parser sees it, which would otherwise run
// out of stack on a key of thousands of parts: tables, dotted keys, lists and
// inline tables nest at most kMaxSettingsNesting deep, wherever they stand.
TEST(RulesTest, RefusesTextNestedTooDeepBeforeParsing) {
  const struct {
    std::string text;
    int line;
  } cases[] = {
      {"[" + Repeated("a.", 39999) + "a]\n", 1},  // 80 KB that overflowed the stack
      {"[[" + Repeated("a.", 39999) + "a]]\n", 1},
      {"[points]\n\n" + Repeated("a.", 20) + "b = 1\n", 3},
      {"[" + Repeated("a.", 8) + "a]\n" + Repeated("b.", 8) + "b = 1\n", 2},
      {"[races]\nx = " + Repeated("[", 40000) + Repeated("]", 40000) + "\n", 2},
      {"[races]\nx = " + Repeated("{ a = ", 300) + "1" + Repeated(" }", 300) + "\n", 2},
      {"x = " + Repeated("{ " + Repeated("a.", 5) + "a = ", 4) + "1" + Repeated(" }", 4) + "\n", 1},
      {"x = [\n" + Repeated("[", 20) + "\n]\n", 2},
  };
  for (const auto& c : cases) {
    try {
      ParseRules(c.text);
      // The text is cut to 80 characters because the longest cases would put some 80 KB into the
      // failure output.
      ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
    } catch (const RulesError& error) {
      // The 16 is written out here, so a change of kMaxSettingsNesting must be followed in this
      // text.
      EXPECT_EQ(std::string(error.what()),
                "quillmark.toml line " + std::to_string(c.line) +
                    ": tables, keys and lists nest more than 16 levels deep")
          << c.text.substr(0, 80);
    }
  }
  // Brackets and dots inside strings and comments are no nesting, nor is a
  // list of decimals: the file gets the messages it had.
  const Rules rules = ParseRules("# " + Repeated("[a.", 100) + "\n[drivers] # [[[[\n\"" +
                                 Repeated("[a.", 100) + "\" = { team = '''" + Repeated("{a.", 100) +
                                 "'''' }\nB = { class = \"\\\"" + Repeated("[", 50) + "\" }\n");
  ASSERT_EQ(rules.drivers.size(), 2u);
  ASSERT_NE(rules.RuleOf(Repeated("[a.", 100)), nullptr);
  // The team is closed by four single quotes: the first belongs to the text and the last three end
  // the string, hence the added quote. A measuring step that ended the string too early would
  // count brackets that are mere text.
  EXPECT_EQ(rules.RuleOf(Repeated("[a.", 100))->team, Repeated("{a.", 100) + "'");
  ASSERT_NE(rules.RuleOf("B"), nullptr);
  // The escaped quote at the start of the class must not end the string, or the 50 brackets after
  // it would count as nesting.
  EXPECT_EQ(rules.RuleOf("B")->class_name, "\"" + Repeated("[", 50));
  // The list holds 101 decimals, and so 101 dots. Being refused for its first value, which is not
  // whole, shows that it passed the measuring step.
  try {
    ParseRules("[points]\npositions = [" + Repeated("1.5, ", 100) + "1.5]\n");
    ADD_FAILURE() << "decimals accepted";
  } catch (const RulesError& error) {
    EXPECT_EQ(std::string(error.what()),
              "quillmark.toml line 2: points.positions[0] must be a whole number from 0 to 32767");
  }
}

// The guide's complete example is a file the program takes.
TEST(RulesTest, TheGuidesExampleIsAUsableFile) {
  // The path leads from the test data directory to the guide. If the file does not open, the text
  // stays empty and the first ASSERT below reports it.
  std::ifstream in(std::string(QM_TEST_DATA) + "/../../README.md");
  std::stringstream guide;
  guide << in.rdbuf();
  const std::string text = guide.str();
  const size_t section = text.find("\n## League rules\n");
  ASSERT_NE(section, std::string::npos);
  // Searching from the heading onward skips TOML blocks that stand earlier in the guide. The
  // opening fence with its line break is 8 characters long, which is the 8 added and subtracted
  // below.
  const size_t begin = text.find("```toml\n", section);
  ASSERT_NE(begin, std::string::npos);
  const size_t end = text.find("```\n", begin + 8);
  const Rules rules = ParseRules(text.substr(begin + 8, end - begin - 8));
  // These two figures tie the test to the example itself: a guide edited to another tie-break or
  // another number of drivers needs them changed too.
  EXPECT_EQ(rules.tie_break, TieBreak::kCountback);
  EXPECT_EQ(rules.drivers.size(), 3u);
}

class RulesFileTest : public testing::DataDirTest {};

// The order matters: the first load has to run before the settings file is written, as it stands
// for a league without one.
TEST_F(RulesFileTest, TheFileIsFoundInAnyCaseAndItsAbsenceIsTheFixedRules) {
  EXPECT_EQ(LoadRules(files()), Rules{});
  // The name differs in case from quillmark.toml, so opening that exact name would miss it on a
  // case-sensitive file system. drop_worst = 1 is not the fixed value, which proves that the file
  // was read.
  WriteFile("QuillMark.TOML", "[season]\ndrop_worst = 1\n");
  EXPECT_EQ(LoadRules(files()).drop_worst, 1);
}

}  // namespace
}  // namespace qm
