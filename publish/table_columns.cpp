/*
 * Turns a built SeasonModel into the tables of cells that the exports write. Each public table
 * function goes through Built, which runs the matching builder once per model and keeps the result
 * in model.cell_tables. A builder lists its columns, then appends cells to one flat vector, so
 * cells must follow the same order and conditions as the columns or later rows shift. Text cells
 * only view their characters, which belong to the model, to the table's `texts` or to string
 * literals; a table must therefore not outlive its model.
 */
#include "publish/table_columns.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <mutex>

#include "publish/text_encoding.h"
#include "season/standings.h"
#include "season/statistics.h"

namespace qm {

namespace {

// A name the rules give, already UTF-8, so that a letter code page 437
// lacks stays as written.
Cell RulesName(const std::optional<std::string>& name) {
  // The cell views the string passed in, so this suits names stored in the model. A name returned
  // by value goes through KeptName instead.
  return name ? Cell::Utf8Text(*name) : Cell{};
}

// A text of a driver's rule (a member of DriverRule).
Cell RuleName(const SeasonModel& model, const std::string& driver_name,
              std::optional<std::string> DriverRule::*member) {
  const DriverRule* rule = model.rules.RuleOf(driver_name);
  // The member pointer picks the field, and the cell views it inside model.rules. A driver without
  // a rule gets an empty cell.
  return rule ? RulesName(rule->*member) : Cell{};
}

// A name the rules give, as RulesName, kept beside the table's cells.
Cell KeptName(CellTable& table, const std::optional<std::string>& name) {
  // TeamOf and ClassOf return temporaries, so the name is copied into the table before a cell
  // views it.
  return name ? Cell::Utf8Text(table.texts.emplace_back(*name)) : Cell{};
}

// A race the driver drops still holds its score, a number as every other;
// the cell says that it is dropped.
Cell RaceScoreCell(const SeasonModel& model, size_t driver, int race,
                   const std::optional<int>& score) {
  // The dropped test comes first, so a dropped race without a row shows as a dropped 0 rather than
  // as an empty cell.
  if (!model.Counted(driver, race)) return Cell::Integer(score.value_or(0), /*dropped=*/true);
  return score ? Cell::Integer(*score) : Cell{};
}

void AddColumns(CellTable& table, std::initializer_list<Column> columns) {
  table.columns.insert(table.columns.end(), columns);
}

void AddIntegers(std::vector<Cell>& cells, std::initializer_list<long> numbers) {
  for (long n : numbers) cells.push_back(Cell::Integer(n));
}

// A text the table makes itself, kept beside its cells.
std::string_view Keep(CellTable& table, std::string text) {
  // The view stays valid as more texts are added, because a deque does not move its elements when
  // it grows at the end. A vector would, and short strings hold their characters inside
  // themselves.
  return table.texts.emplace_back(std::move(text));
}

// The statistics of `group`, in the order of the statistics.
void AddStatisticColumns(CellTable& table, StandingsGroup group) {
  // AddStatistics walks the same list with the same group test, which keeps captions and numbers
  // aligned.
  for (const Statistic& statistic : kStatistics) {
    if (statistic.group == group) {
      table.columns.push_back({std::string(statistic.key), std::string(statistic.caption)});
    }
  }
}

void AddStatistics(std::vector<Cell>& cells, const SeasonRow& row, StandingsGroup group) {
  for (const Statistic& statistic : kStatistics) {
    if (statistic.group == group) cells.push_back(Cell::Integer(row.*statistic.member));
  }
}

// One column per race: named by its file, captioned by its label.
void AddRaceColumns(CellTable& table, const SeasonModel& model) {
  for (size_t race = 0; race < model.season.races.size(); ++race) {
    table.columns.push_back({RaceName(model.season.races[race]), model.RaceCaption(race)});
  }
}

// A score of each race, empty where there is none.
void AddRaceScores(std::vector<Cell>& cells, const std::vector<std::optional<int>>& scores) {
  // The list's length has to match the race columns: a score for each race, or an empty list where
  // the table has no race columns.
  for (const std::optional<int>& score : scores) {
    cells.push_back(score ? Cell::Integer(*score) : Cell{});
  }
}

// The columns of the league's figures (adjustment, team, class, counted) are
// left out when the season is scored by the fixed rules, so that such a season
// keeps its columns.
void AddStandingsColumns(CellTable& table, const SeasonModel& model) {
  // AddStandingsRow repeats this sequence cell by cell, with the same tests on league and
  // AdjustmentReasons. A column added, moved or made conditional here needs the same change there.
  AddColumns(table, {{"position", "Position"}, {"driver", "Driver"}});
  AddStatisticColumns(table, StandingsGroup::kScore);
  AddColumns(table, {{"total_points", "Total points"},
                     {"behind_leader", "Behind leader"},
                     {"to_next", "To next"}});
  if (model.league) AddColumns(table, {{"adjustment", "Adjustment"}});
  if (model.AdjustmentReasons()) AddColumns(table, {{"adjustment_reason", "Adjustment reason"}});
  AddStatisticColumns(table, StandingsGroup::kCount);
  AddColumns(table, {{"average_start", "Average start"}, {"average_finish", "Average finish"}});
  AddStatisticColumns(table, StandingsGroup::kPositions);
  if (model.league) AddColumns(table, {{"team", "Team"}, {"class", "Class"}});
  AddRaceColumns(table, model);
}

void AddStandingsRow(CellTable& table, const SeasonModel& model, const StandingsPlace& place) {
  const SeasonRow& d = *place.row;
  const size_t driver = model.DriverIndex(d.driver_name);
  // Despite its name this is the cell list of the whole table; the driver's cells go on its end.
  std::vector<Cell>& row = table.cells;
  row.push_back(Cell::Integer(place.position));
  row.push_back(Cell::Text(d.driver_name));
  AddStatistics(row, d, StandingsGroup::kScore);
  AddIntegers(row, {d.SeasonTotal(), place.behind_leader, place.to_next});
  if (model.league) row.push_back(Cell::Integer(model.Adjustment(driver)));
  if (model.AdjustmentReasons()) {
    row.push_back(RuleName(model, d.driver_name, &DriverRule::adjustment_reason));
  }
  AddStatistics(row, d, StandingsGroup::kCount);
  // The start average takes its divisor from AverageDivisor, while the finish average below
  // divides by the starts. Both texts are made here, so the table has to keep them.
  row.push_back(Cell::Decimal(
      Keep(table, AverageText(d.start_sum, AverageDivisor(d, &SeasonRow::start_sum)))));
  row.push_back(Cell::Decimal(Keep(table, AverageText(d.finish_sum, d.starts))));
  AddStatistics(row, d, StandingsGroup::kPositions);
  if (model.league) {
    row.push_back(KeptName(table, model.TeamOf(d.driver_name)));
    row.push_back(KeptName(table, model.ClassOf(d.driver_name)));
  }
  const std::vector<std::optional<int>> scores = model.RaceScores(driver);
  for (size_t race = 0; race < scores.size(); ++race) {
    // RaceScores is indexed from 0, but Counted, called for this cell, takes races from 1.
    row.push_back(RaceScoreCell(model, driver, static_cast<int>(race + 1), scores[race]));
  }
}

CellTable BuildStandingsTable(const SeasonModel& model) {
  CellTable table;
  AddStandingsColumns(table, model);
  // The columns must be complete by now, since their number sets the size: 30 columns and 40
  // drivers reserve 1200 cells.
  table.cells.reserve(table.columns.size() * model.standings.size());
  for (const StandingsPlace& place : model.standings) AddStandingsRow(table, model, place);
  return table;
}

// One such race is enough to give the whole season the extra column; FilePositions fills it for
// the other races too.
bool AnyReclassified(const SeasonModel& model) {
  return std::any_of(model.season.races.begin(), model.season.races.end(),
                     [](const ScoredRace& race) { return race.decisions.Reclassified(); });
}

// Per row of a race, the position its file gave: the first place of its
// driver's name not yet taken.
std::vector<int16_t> FilePositions(const ScoredRace& race) {
  std::vector<int16_t> positions;
  // Without a re-classification the finishing positions are still those of the file.
  if (!race.decisions.Reclassified()) {
    for (const RaceRow& row : race.rows) positions.push_back(row.finish_pos);
    return positions;
  }
  // Marks the entries already used, so that drivers sharing a name get different positions. If the
  // file had Smith 1, Jones 2, Smith 3 and the rows are now Jones, Smith, Smith, the result is 2,
  // 1, 3.
  std::vector<bool> taken(race.decisions.before.size());
  for (const RaceRow& row : race.rows) {
    for (size_t i = 0; i < taken.size(); ++i) {
      // Each row needs an entry of its own in `before`: a row without one adds no position, and
      // those of later rows would move up by one.
      if (taken[i] || race.decisions.before[i].driver_name != row.driver_name) continue;
      taken[i] = true;
      positions.push_back(race.decisions.before[i].finish_pos);
      break;
    }
  }
  return positions;
}

// The columns a league's rules add to the results, each only where it says
// something, so that other seasons keep their columns.
struct ResultExtras {
  bool counted;      // under a league's rules
  bool file_finish;  // a race of the season was re-classified
  bool fastest_lap;  // the rules award a fastest lap
};

// What those columns take of one race, found once for all its rows.
struct RaceExtras {
  int number;                           // from 1
  std::vector<int16_t> file_positions;  // with file_finish
  std::optional<size_t> fastest_lap;    // its row, with fastest_lap
};

// Work is done only for the extras asked for; the other fields stay empty, and AddResultExtras
// must test the same flags before it reads them.
RaceExtras RaceExtrasOf(const ScoredRace& race, int number, const ResultExtras& extras) {
  RaceExtras of{number, {}, std::nullopt};
  if (extras.file_finish) of.file_positions = FilePositions(race);
  if (extras.fastest_lap) of.fastest_lap = FastestLapRow(race.rows);
  return of;
}

// The cells of those columns for row `row` of a race.
void AddResultExtras(CellTable& table, const SeasonModel& model, const ResultExtras& extras,
                     const RaceExtras& race, const RaceRow& result, size_t row) {
  if (extras.counted) {
    // Counted wants the driver's row in the season table, not the row in this race, hence the
    // lookup by name.
    const bool counted = model.Counted(model.DriverIndex(result.driver_name), race.number);
    table.cells.push_back(Cell::Text(counted ? "true" : "false"));
  }
  if (extras.file_finish) table.cells.push_back(Cell::Integer(race.file_positions[row]));
  // An empty optional equals no row number, so a race without a fastest lap says "false" on each
  // of its rows.
  if (extras.fastest_lap)
    table.cells.push_back(Cell::Text(race.fastest_lap == row ? "true" : "false"));
}

CellTable BuildResultsTable(const SeasonModel& model) {
  CellTable table;
  AddColumns(table, {{"race", "Race"},
                     {"race_file", "Race file"},
                     {"driver", "Driver"},
                     {"start", "Start"},
                     {"finish", "Finish"},
                     {"laps_run", "Laps run"},
                     {"laps_led", "Laps led"},
                     {"status", "Status"},
                     {"points", "Points"},
                     {"bonus", "Bonus"}});
  // Settled once for the season, not per race, so that all rows have the same number of cells. The
  // three tests below keep the order of those in AddResultExtras.
  const ResultExtras extras{model.league, AnyReclassified(model), model.FastestLaps()};
  if (extras.counted) AddColumns(table, {{"counted", "Counted"}});
  if (extras.file_finish) AddColumns(table, {{"file_finish", "File finish"}});
  if (extras.fastest_lap) AddColumns(table, {{"fastest_lap", "Fastest lap"}});
  // Counted beforehand to reserve the cells in one go: with all three extras there are 13 columns,
  // so 12 races of 40 rows need 6240 cells.
  size_t rows = 0;
  for (const ScoredRace& race : model.season.races) rows += race.rows.size();
  table.cells.reserve(table.columns.size() * rows);
  for (size_t r = 0; r < model.season.races.size(); ++r) {
    const ScoredRace& race = model.season.races[r];
    const RaceExtras race_extras = RaceExtrasOf(race, static_cast<int>(r + 1), extras);
    for (size_t i = 0; i < race.rows.size(); ++i) {
      const RaceRow& result = race.rows[i];
      // These ten cells match the ten fixed columns in order; the extras follow them.
      table.cells.insert(table.cells.end(),
                         {Cell::Integer(static_cast<long>(r + 1)), Cell::Text(race.file),
                          Cell::Text(result.driver_name), Cell::Integer(result.start_pos),
                          Cell::Integer(result.finish_pos), Cell::Integer(result.laps_run),
                          Cell::Integer(result.laps_led), Cell::Text(result.status),
                          Cell::Integer(result.race_points), Cell::Integer(result.race_bonus)});
      AddResultExtras(table, model, extras, race_extras, result, i);
    }
  }
  return table;
}

CellTable BuildTeamsTable(const SeasonModel& model) {
  CellTable table;
  AddColumns(table, {{"position", "Position"},
                     {"team", "Team"},
                     {"total_points", "Total points"},
                     {"drivers", "Drivers"}});
  // Race columns appear only under this rule, so each team's race_scores must be empty without it
  // and hold one score per race with it.
  if (model.rules.TeamsScoreByRace()) AddRaceColumns(table, model);
  for (const TeamStanding& team : model.teams) {
    std::string drivers;
    for (const std::string& driver : team.drivers) {
      // The separator goes before each name but the first, giving "Smith; Jones"; a team without
      // drivers gets an empty text.
      if (!drivers.empty()) drivers += "; ";
      drivers += driver;
    }
    // The team's name comes from the rules and is UTF-8, while the joined names keep the bytes of
    // the standings files, hence the two kinds of text. The joined string is local, so the table
    // keeps it.
    table.cells.insert(table.cells.end(), {Cell::Integer(team.position), Cell::Utf8Text(team.team),
                                           Cell::Integer(team.total_points),
                                           Cell::Text(Keep(table, std::move(drivers)))});
    AddRaceScores(table.cells, team.race_scores);
  }
  return table;
}

CellTable BuildClassesTable(const SeasonModel& model) {
  CellTable table;
  AddColumns(table, {{"class", "Class"},
                     {"position", "Position"},
                     {"driver", "Driver"},
                     {"total_points", "Total points"}});
  // Added without a condition, unlike in the teams table, so each place must bring one score per
  // race, none included.
  AddRaceColumns(table, model);
  for (const ClassStandings& standings : model.classes) {
    for (const ClassStanding& place : standings.standings) {
      table.cells.insert(table.cells.end(),
                         {Cell::Utf8Text(standings.class_name), Cell::Integer(place.position),
                          Cell::Text(place.driver), Cell::Integer(place.total_points)});
      AddRaceScores(table.cells, place.race_scores);
    }
  }
  return table;
}

CellTable BuildPenaltiesTable(const SeasonModel& model) {
  CellTable table;
  AddColumns(table, {{"race", "Race"},
                     {"race_file", "Race file"},
                     {"driver", "Driver"},
                     {"kind", "Kind"},
                     {"amount", "Amount"},
                     {"reason", "Reason"}});
  for (size_t r = 0; r < model.season.races.size(); ++r) {
    const ScoredRace& race = model.season.races[r];
    // A race without penalties adds no rows; a season without them leaves a table of columns
    // alone.
    for (const Penalty& penalty : race.decisions.penalties) {
      // A disqualification has no amount, yet its empty cell must be there to keep the reason in
      // the sixth column.
      table.cells.insert(
          table.cells.end(),
          {Cell::Integer(static_cast<long>(r + 1)), Cell::Text(race.file),
           Cell::Text(penalty.driver), Cell::Text(PenaltyKindName(penalty.kind)),
           penalty.kind == PenaltyKind::kDisqualified ? Cell{} : Cell::Integer(penalty.amount),
           RulesName(penalty.reason)});
    }
  }
  return table;
}

// The model's table `which`, built by the first caller while any other waits.
const CellTable& Built(const SeasonModel& model, SeasonModel::CellTableKind which,
                       CellTable (*build)(const SeasonModel&)) {
  // The enumerator is the slot's index, so a new table kind also needs a larger cell_tables array.
  // The array is mutable, which lets a const model fill it.
  SeasonModel::CachedCellTable& cached = model.cell_tables[static_cast<size_t>(which)];
  // If the build throws, the flag stays unset: the exception reaches this caller and the next one
  // tries again. Moving the finished table into the shared pointer leaves its texts where the
  // cells view them.
  std::call_once(cached.built,
                 [&] { cached.table = std::make_shared<const CellTable>(build(model)); });
  return *cached.table;
}

bool PrintableAscii(std::string_view text) {
  // Bytes from 0x80 up fail whether char is signed or not: they are either negative, and so below
  // 0x20, or above 0x7F. Control characters fail too; an empty text passes.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

}  // namespace

std::string_view Utf8Of(const Cell& cell, std::string& scratch) {
  // The result may view `scratch`, so it holds only until the scratch string is changed or
  // destroyed; reusing one string for many cells means finishing with each view first. Integer and
  // empty cells give an empty text.
  if (cell.kind() == Cell::Kind::kUtf8Text || PrintableAscii(cell.text())) return cell.text();
  scratch = Utf8FromStandings(cell.text());
  return scratch;
}

// Call this and its siblings only on a finished model: the first call fixes the table, and later
// changes to the model would not reach it.
const CellTable& StandingsTable(const SeasonModel& model) {
  return Built(model, SeasonModel::CellTableKind::kStandings, BuildStandingsTable);
}

const CellTable& ResultsTable(const SeasonModel& model) {
  return Built(model, SeasonModel::CellTableKind::kResults, BuildResultsTable);
}

const CellTable& TeamsTable(const SeasonModel& model) {
  return Built(model, SeasonModel::CellTableKind::kTeams, BuildTeamsTable);
}

const CellTable& PenaltiesTable(const SeasonModel& model) {
  return Built(model, SeasonModel::CellTableKind::kPenalties, BuildPenaltiesTable);
}

const CellTable& ClassesTable(const SeasonModel& model) {
  return Built(model, SeasonModel::CellTableKind::kClasses, BuildClassesTable);
}

bool HasClassesTable(const SeasonModel& model) {
  // The scoring rule alone decides, even if no class has a place. ClassesTable does not test this
  // itself, so the caller asks here first.
  return model.rules.class_scoring == ClassScoring::kClassPosition;
}

}  // namespace qm
