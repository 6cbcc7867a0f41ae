// The season as every export sees it: the computed season, the standings in
// the order of the Points view, each driver's race rows and the rows of every
// category view. Each output format is a small renderer of this one model;
// the views, their order and their values come from the view table.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "reports/league_standings.h"
#include "reports/view_table.h"
#include "season/calculation.h"
#include "season/rules.h"

namespace qm {

// One place of the standings, with the figures the Points view shows.
struct StandingsPlace {
  int position = 0;
  const SeasonRow* row = nullptr;
  int behind_leader = 0;
  int to_next = 0;
};

// One race row of a driver: the race (from 1) and the row as scored.
struct DriverResult {
  int race = 0;
  const RaceRow* row = nullptr;
  bool counted = true;  // false when the race is one the driver drops
};

// A value of a category row as its report shows it: a count, or a decimal
// with the report's two decimals and rounding ("12.50").
struct RankingValue {
  std::string text;
  bool decimal = false;
};

// One row of a category view: the driver and the values after the name.
struct RankingRow {
  const SeasonRow* row = nullptr;
  std::vector<RankingValue> values;
};

// The rows of one category view, in the view's order.
struct Ranking {
  const ViewDefinition* view = nullptr;
  std::vector<RankingRow> rows;
};

struct CellTable;  // publish/table_columns.h

struct SeasonModel {
  std::string title;  // the season folder's name
  Rules rules;        // the rules the season was computed by
  // The rules differ from the fixed ones: the exports then carry the
  // league's figures (rules, adjustments, dropped results, teams, classes).
  bool league = false;
  ComputedSeason season;
  SeasonFigures figures;
  std::vector<StandingsPlace> standings;  // the Points view's order
  // Per row of Table() (order of first appearance), its race rows in
  // race order and then in file order.
  std::vector<std::vector<DriverResult>> results;
  std::vector<Ranking> rankings;  // the category views in view order
  std::vector<TeamStanding> teams;
  std::vector<ClassStandings> classes;  // in class name order
  // Per race, in race order, the label the rules give it; none where unset.
  std::vector<std::optional<std::string>> race_labels;
  std::optional<RuleTeams> rule_teams;                   // of `rules` over the races
  std::unordered_map<std::string, size_t> driver_index;  // name -> row of Table()

  // The cell tables of the CSV files and the spreadsheet, each built once,
  // by the first export to ask (publish/table_columns.h), on any thread.
  enum class CellTableKind { kStandings, kResults, kTeams, kPenalties, kClasses };
  struct CachedCellTable {
    std::once_flag built;
    std::shared_ptr<const CellTable> table;
  };
  mutable std::array<CachedCellTable, 5> cell_tables;

  SeasonModel() = default;
  SeasonModel(const SeasonModel&) = delete;  // the places point into it
  SeasonModel& operator=(const SeasonModel&) = delete;

  // The season table in order of first appearance.
  const SeasonTable& Table() const { return season.league.table; }
  // The rows of a view, ranked as the window ranks them.
  std::vector<SeasonRow> ViewRowsOf(int view) const {
    return ViewRows(view, Table(), season.scoring.tie_break);
  }
  // The row of Table() for a driver name.
  size_t DriverIndex(const std::string& driver_name) const;
  // The driver's race points plus bonus in race `race` (from 1), every row of
  // the race added; none when the driver has no row in it.
  std::optional<int> RaceScore(size_t driver_index, int race) const;
  // RaceScore of every race, in race order.
  std::vector<std::optional<int>> RaceScores(size_t driver_index) const;
  // False when the season rules leave the driver's race `race` out.
  bool Counted(size_t driver_index, int race) const;
  // The season points the rules add to (or take from) the driver.
  int Adjustment(size_t driver_index) const;
  // The team or class the rules give the driver; none when unset. A team
  // that changes is the one at the last race scored.
  std::optional<std::string> TeamOf(const std::string& driver_name) const;
  std::optional<std::string> ClassOf(const std::string& driver_name) const;
  // The reason the rules give for the driver's adjustment; none when unset.
  std::optional<std::string> AdjustmentReasonOf(const std::string& driver_name) const;
  // The rules give a reason for an adjustment they make: the exports show
  // the reasons.
  bool AdjustmentReasons() const;
  // The rules award a fastest lap: the exports show each race's.
  bool FastestLaps() const { return rules.points.fastest_lap > 0; }
  // A race of the season has penalties.
  bool Stewarded() const;
  // A race's caption for people (the page, the spreadsheet), in UTF-8 as
  // far as the file's name is: its label, else RaceName.
  std::string RaceCaption(size_t race) const;
};

// Builds the model of a season computed under `rules`; `title` names it.
// A model is built once: its cell tables are not built again.
void BuildSeasonModel(SeasonModel& model, ComputedSeason season, std::string title,
                      Rules rules = {});

// sum / starts as the reports show an average: two decimals, "12.50".
std::string AverageText(long sum, long starts);

// A season's title: its folder's own name ("/league/2024" -> "2024"; the
// root folder is "/").
std::string SeasonTitle(const std::string& season_dir);

// A race's name in the exports: a standings file's name without ".STN"
// ("WEEK01"), a sim's race by its full name ("log.with.race2 Race2").
std::string RaceName(const ScoredRace& race);

}  // namespace qm
