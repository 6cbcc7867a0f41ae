// The stewards' decisions, the minimum distance, the fastest lap and
// count_best on small seasons whose rows are given directly, total and lap
// times included: each case's rows and totals are worked out by hand in its
// comment, and the one calculation must arrive at them.
#include "season/penalties.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "season/calculation.h"
#include "season/rules.h"

namespace qm {
namespace {

// A row as a sim's file gives it; finishing positions follow the order.
struct Row {
  const char* driver;
  int16_t start;
  int16_t laps;
  int16_t led = 0;
  int64_t total_ms = -1;
  int64_t best_ms = -1;
};
using Race = std::vector<Row>;

// A driver's season: points, bonus, wins and DNFs.
struct Standing {
  std::string driver;
  int points;
  int bonus;
  int wins = -1;  // checked when not -1, as the next
  int dnfs = -1;
  bool operator==(const Standing& other) const {
    return driver == other.driver && points == other.points && bonus == other.bonus &&
           (wins == -1 || other.wins == -1 || wins == other.wins) &&
           (dnfs == -1 || other.dnfs == -1 || dnfs == other.dnfs);
  }
};

std::ostream& operator<<(std::ostream& out, const Standing& s) {
  return out << s.driver << " " << s.points << "+" << s.bonus << " w" << s.wins << " dnf" << s.dnfs;
}

struct PenaltyCase {
  const char* title;
  std::vector<Race> races;  // R1.STN, R2.STN, ...
  const char* rules;
  // Per race, its rows as scored: "position driver points+bonus", and the
  // status when it is not Running. Unchecked when empty.
  std::vector<std::vector<std::string>> rows;
  // The season table in order of first appearance. Unchecked when empty.
  std::vector<Standing> table = {};
  int bonus_allowed = -1;  // checked when not -1
  std::vector<std::string> warnings = {};
  // By driver: false for each race left out of the season total.
  std::map<std::string, std::vector<bool>> counted = {};
  int bonus_awarded = -1;  // in the last race; checked when not -1
};

std::vector<RaceSource> SourcesOf(const std::vector<Race>& races) {
  std::vector<RaceSource> sources;
  for (size_t r = 0; r < races.size(); ++r) {
    const std::string file = "R" + std::to_string(r + 1) + ".STN";
    sources.push_back({file, file, [race = races[r]](std::string_view) {
                         std::vector<RaceRow> rows;
                         for (const Row& given : race) {
                           RaceRow& row = rows.emplace_back();
                           row.driver_name = given.driver;
                           row.finish_pos = static_cast<int16_t>(rows.size());
                           row.start_pos = given.start;
                           row.laps_run = given.laps;
                           row.laps_led = given.led;
                           row.status = "Running";
                           row.total_time_ms = given.total_ms;
                           row.best_lap_ms = given.best_ms;
                         }
                         return rows;
                       }});
  }
  return sources;
}

std::string RowText(const RaceRow& row) {
  std::string text = std::to_string(row.finish_pos) + " " + row.driver_name + " " +
                     std::to_string(row.race_points) + "+" + std::to_string(row.race_bonus);
  return row.status == "Running" ? text : text + " " + row.status;
}

// Positions 10, 6, 4, 3 and no bonus unless a case says otherwise.
#define POINTS "[points]\npositions = [10, 6, 4, 3]\nled_a_lap = 0\nled_most_laps = 0\n"

const PenaltyCase kCases[] = {
    {"a positions penalty, named by an alias: the rows it passes move up",
     {{{"A", 1, 10, 10}, {"B", 2, 10}, {"C", 3, 10}, {"D", 4, 10}}},
     "[points]\npositions = [10, 6, 4, 3]\nled_a_lap = 1\nled_most_laps = 2\n"
     "[[races.R1.penalties]]\ndriver = \"AA\"\npositions = 2\nreason = \"Jump start\"\n"
     "[drivers]\nAA = { same_as = \"A\" }\n",
     // A drops from 1st to 3rd: B 10, C 6, A 4 and keeps its lead bonus 1 + 2.
     // B stands first in the season table: it appears first.
     {{"1 B 10+0", "2 C 6+0", "3 A 4+3", "4 D 3+0"}},
     {{"B", 10, 0, 1, 0}, {"C", 6, 0}, {"A", 4, 3, 0, 0}, {"D", 3, 0}}},
    {"a positions penalty stops at the last classified place",
     {{{"A", 1, 10}, {"B", 2, 10}, {"C", 3, 4}}},
     POINTS "per_start = 1\n[season]\nclassified_percent = 50\n"
            "[[races.R1.penalties]]\ndriver = \"A\"\npositions = 5\n",
     // 50 % of 10 laps is 5: C's 4 are short, C is below the classified rows
     // with per_start alone. A drops to the last classified place, 2nd.
     {{"1 B 11+0", "2 A 7+0", "3 C 1+0 Not classified"}},
     {{"B", 11, 0}, {"A", 7, 0}, {"C", 1, 0, 0, 1}}},
    {"the minimum distance rounds down and takes the bonus of the rows short of it",
     {{{"A", 2, 367}, {"B", 3, 330, 2}, {"C", 1, 329, 5}}},
     "[points]\npositions = [10, 6, 4]\nper_start = 1\nled_a_lap = 1\nled_most_laps = 2\n"
     "pole = 3\n[season]\nclassified_percent = 90\n",
     // 90 % of 367 is 330.3, so 330: B is classified, C not. C led the most
     // laps and started first, but its bonus goes to nobody: B keeps 1 for
     // leading a lap. The allowed bonus stays 1 + 2 + 3.
     {{"1 A 11+0", "2 B 7+1", "3 C 1+0 Not classified"}},
     {{"A", 11, 0}, {"B", 7, 1}, {"C", 1, 0, 0, 1}},
     6,
     {},
     {},
     1},
    {"seconds re-classify by laps, then total time",
     {{{"A", 1, 10, 0, 600000},
       {"B", 2, 10, 0, 603000},
       {"C", 3, 10, 0, 604500},
       {"D", 4, 9, 0, 610000}}},
     POINTS "[[races.R1.penalties]]\ndriver = \"A\"\nseconds = 5\n",
     // A's 600 s become 605 s: behind B's 603 and C's 604.5, ahead of D,
     // who ran a lap less.
     {{"1 B 10+0", "2 C 6+0", "3 A 4+0", "4 D 3+0"}}},
    {"two penalties of one race: seconds, then positions",
     {{{"A", 1, 10, 0, 600000},
       {"B", 2, 10, 0, 602000},
       {"C", 3, 10, 0, 603000},
       {"D", 4, 10, 0, 609000}}},
     POINTS "[[races.R1.penalties]]\ndriver = \"A\"\nseconds = 4\n"
            "[[races.R1.penalties]]\ndriver = \"C\"\npositions = 1\n",
     // A's 604 s: B, C, A, D. Then C drops one place: B, A, C, D.
     {{"1 B 10+0", "2 A 6+0", "3 C 4+0", "4 D 3+0"}}},
    {"the same two penalties the other way round",
     {{{"A", 1, 10, 0, 600000},
       {"B", 2, 10, 0, 602000},
       {"C", 3, 10, 0, 603000},
       {"D", 4, 10, 0, 609000}}},
     POINTS "[[races.R1.penalties]]\ndriver = \"C\"\npositions = 1\n"
            "[[races.R1.penalties]]\ndriver = \"A\"\nseconds = 4\n",
     // C drops one place: A, B, D, C. A's 604 s then pass B's 602 but not
     // D's 609: B, A, D, C; C keeps the place it was dropped to.
     {{"1 B 10+0", "2 A 6+0", "3 D 4+0", "4 C 3+0"}}},
    {"points penalties count after the multiplier and drop with their race",
     {{{"A", 1, 10}, {"B", 2, 10}}, {{"A", 1, 10}, {"B", 2, 10}}},
     POINTS "[season]\ndrop_worst = 1\n"
            "[races.R1]\nmultiplier = 2\n"
            "[[races.R1.penalties]]\ndriver = \"A\"\npoints = -5\n"
            "[races.R2]\nmultiplier = 0\n"
            "[[races.R2.penalties]]\ndriver = \"B\"\npoints = -3\n",
     // R1 counts double: A 20 - 5 = 15, B 12. R2 counts for nothing, but
     // B's -3 stands. Each drops the lower: A R2's 0, B R2's -3.
     {{"1 A 15+0", "2 B 12+0"}, {"1 A 0+0", "2 B -3+0"}},
     {{"A", 15, 0}, {"B", 12, 0}},
     -1,
     {},
     {{"A", {true, false}}, {"B", {true, false}}}},
    {"a disqualified winner who led the most laps, and a second disqualification",
     {{{"A", 1, 10, 8}, {"B", 2, 10, 2}, {"C", 3, 10}, {"D", 4, 9}}},
     "[points]\npositions = [10, 6, 4, 3]\nled_a_lap = 1\nled_most_laps = 2\npole = 3\n"
     "[[races.R1.penalties]]\ndriver = \"A\"\ndisqualified = true\n"
     "[[races.R1.penalties]]\ndriver = \"A\"\npoints = -5\n"
     "[[races.R1.penalties]]\ndriver = \"C\"\ndisqualified = true\n",
     // A goes below everyone and scores nothing: no points, no lap-leader or
     // most-laps bonus (B led fewer: it keeps 1, not A's 2), no pole; the -5
     // after it changes nothing. C, disqualified later, goes below A. B wins;
     // the bonus awarded is B's 1 alone.
     // A has the DNF, its pole and laps led stay as run.
     {{"1 B 10+1", "2 D 6+0", "3 A 0+0 Disqualified", "4 C 0+0 Disqualified"}},
     {{"B", 10, 1, 1, 0}, {"D", 6, 0, 0, 0}, {"A", 0, 0, 0, 1}, {"C", 0, 0, 0, 1}},
     1 + 2 + 3,
     {},
     {},
     1},
    {"the fastest lap in any place; a race without lap times awards none",
     {{{"A", 1, 10, 0, -1, 61000},
       {"B", 2, 10, 0, -1, 60500},
       {"C", 3, 10, 0, -1, 60500},
       {"D", 4, 10}},
      {{"A", 1, 10}, {"B", 2, 10}}},
     POINTS "fastest_lap = 2\n",
     // B and C share the lowest best lap: B, first in finishing order, has
     // it. R2 has no lap times: it awards none and allows none.
     {{"1 A 10+0", "2 B 6+2", "3 C 4+0", "4 D 3+0"}, {"1 A 10+0", "2 B 6+0"}},
     {},
     2},
    {"the fastest lap only in the top places",
     {{{"A", 1, 10, 0, -1, 61000}, {"B", 2, 10, 0, -1, 60500}}},
     POINTS "fastest_lap = 2\nfastest_lap_top = 1\n",
     // B's fastest lap is 2nd, outside the top 1: nobody has the bonus, yet
     // the race allows it.
     {{"1 A 10+0", "2 B 6+0"}},
     {},
     2},
    {"count_best counts each driver's best race scores",
     {{{"A", 1, 1}, {"B", 2, 1}, {"C", 3, 1}},
      {{"B", 1, 1}, {"A", 2, 1}, {"C", 3, 1}},
      {{"C", 1, 1}, {"A", 2, 1}, {"B", 3, 1}}},
     POINTS "[season]\ncount_best = 2\n",
     // A 10, 6, 6: the earlier 6 goes, 16. B 6, 10, 4: 16. C 4, 4, 10: the
     // earlier 4 goes, 14.
     {},
     {{"A", 16, 0}, {"B", 16, 0}, {"C", 14, 0}},
     -1,
     {},
     {{"A", {true, false, true}}, {"B", {true, true, false}}, {"C", {false, true, true}}}},
    {"count_best of every race leaves out nothing; penalties of a race not scored warn",
     {{{"A", 1, 1}}, {{"A", 1, 1}}},
     POINTS "[season]\ncount_best = 2\n[[races.R9.penalties]]\ndriver = \"A\"\npoints = 1\n",
     {},
     {{"A", 20, 0}},
     -1,
     {"quillmark.toml: races.R9 is not among the races scored; its penalties apply to no race; "
      "did you mean \"R1.STN\"?"}},
};

TEST(Penalties, SmallSeasonsScoreByTheirDecisions) {
  for (const PenaltyCase& c : kCases) {
    SCOPED_TRACE(c.title);
    const Rules rules = ParseRules(c.rules);
    const ComputedSeason season = ComputeSeason(SourcesOf(c.races), rules);
    for (size_t r = 0; r < c.rows.size(); ++r) {
      std::vector<std::string> rows;
      for (const RaceRow& row : season.races[r].rows) rows.push_back(RowText(row));
      EXPECT_EQ(rows, c.rows[r]) << "race " << r + 1;
    }
    if (!c.table.empty()) {
      std::vector<Standing> table;
      for (const SeasonRow& row : season.league.table.rows) {
        table.push_back({row.driver_name, row.points, row.bonus_points, row.wins, row.dnfs});
      }
      EXPECT_EQ(table, c.table);
    }
    if (c.bonus_allowed != -1) {
      EXPECT_EQ(season.scored.bonus_allowed, c.bonus_allowed);
    }
    if (c.bonus_awarded != -1) {
      EXPECT_EQ(season.scored.bonus_awarded, c.bonus_awarded);
    }
    std::vector<std::string> warnings = season.scored.warnings;
    warnings.insert(warnings.end(), season.league.warnings.begin(), season.league.warnings.end());
    EXPECT_EQ(warnings, c.warnings);
    for (const auto& [driver, counted] : c.counted) {
      for (size_t i = 0; i < season.league.table.rows.size(); ++i) {
        if (season.league.table.rows[i].driver_name == driver) {
          EXPECT_EQ(season.league.drivers[i].counted, counted) << driver;
        }
      }
    }
  }
}

// What the exports show of a disqualified winner: the decisions as applied,
// the file's classification beside the new one, the race's laps those of
// the new winner; pole and laps led stay as run.
TEST(Penalties, ARaceKeepsItsDecisionsAndItsClassificationBefore) {
  const Rules rules = ParseRules(
      "[[races.R1.penalties]]\ndriver = \"A\"\ndisqualified = true\nreason = \"Fuel\"\n");
  const ComputedSeason season = ComputeSeason(SourcesOf({{{"A", 1, 10, 10}, {"B", 2, 9}}}), rules);
  const ScoredRace& race = season.races[0];
  ASSERT_EQ(race.decisions.penalties.size(), 1u);
  EXPECT_EQ(race.decisions.penalties[0].reason, "Fuel");
  EXPECT_EQ(race.decisions.before,
            (std::vector<FilePlace>{{"A", 1, "Running"}, {"B", 2, "Running"}}));
  EXPECT_EQ(race.laps, 9);
  EXPECT_EQ(season.league.table.total_laps, 9);
  const SeasonRow& a = season.league.table.rows[1];
  EXPECT_EQ(a.driver_name, "A");
  EXPECT_EQ(a.poles, 1);
  EXPECT_EQ(a.laps_led, 10);
  EXPECT_EQ(a.best_finish, 2);
}

// A decision the race cannot take is refused with its line, in the window's
// calculation as in the report's.
TEST(Penalties, RefusesADecisionTheRaceCannotTake) {
  const struct {
    std::vector<Race> races;
    const char* rules;
    const char* message;
  } cases[] = {
      {{{{"A", 1, 10}, {"B", 2, 10}}},
       "\n[[races.R1.penalties]]\ndriver = \"Zed\"\npoints = 1\n",
       "quillmark.toml line 2: races.R1.penalties[0].driver: Zed has no row in R1.STN"},
      {{{{"A", 1, 10}, {"B", 2, 10}}},
       "[[races.R1.penalties]]\ndriver = \"A\"\nseconds = 5\n",
       "quillmark.toml line 1: races.R1.penalties[0].seconds: R1.STN has no total race times (a "
       "standings file has none); give positions instead"},
      {{{{"A", 1, 10, 0, 600000}, {"B", 2, 9}}},
       "[[races.R1.penalties]]\ndriver = \"A\"\npoints = 1\n"
       "[[races.R1.penalties]]\ndriver = \"B\"\nseconds = 5\n",
       "quillmark.toml line 4: races.R1.penalties[1].seconds: B has no total race time in "
       "R1.STN"},
  };
  for (const auto& c : cases) {
    try {
      ComputeSeason(SourcesOf(c.races), ParseRules(c.rules));
      ADD_FAILURE() << "accepted: " << c.rules;
    } catch (const RulesError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace qm
