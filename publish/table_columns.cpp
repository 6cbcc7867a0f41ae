#include "publish/table_columns.h"

#include <initializer_list>

#include "host/gcc12_restrict.h"
#include "publish/text_encoding.h"

namespace qm {

namespace {

// A name the rules give, already UTF-8, so that a letter code page 437
// lacks stays as written.
Cell RulesName(const std::optional<std::string>& name) {
  return name ? Cell::Utf8Text(*name) : Cell{};
}

// A race the driver drops shows its score in parentheses, as league tables
// print it.
QM_FALSE_RESTRICT_BEGIN  // "(" + std::string at -O3
Cell RaceScoreCell(const SeasonModel& model, size_t driver, int race) {
  const std::optional<int> score = model.RaceScore(driver, race);
  if (!model.Counted(driver, race))
    return Cell::Text("(" + std::to_string(score.value_or(0)) + ")");
  return score ? Cell::Integer(*score) : Cell{};
}
QM_FALSE_RESTRICT_END

}  // namespace

std::string Utf8Of(const Cell& cell) {
  return cell.kind == Cell::Kind::kUtf8Text ? cell.text : Utf8FromStandings(cell.text);
}

// The columns of the league's figures (adjustment, team, class, counted) are
// left out when the season is scored by the fixed rules, so that such a season
// keeps its columns.
CellTable StandingsTable(const SeasonModel& model) {
  CellTable table;
  table.header = {"position",     "driver",        "points", "bonus_points",
                  "total_points", "behind_leader", "to_next"};
  if (model.league) table.header.push_back("adjustment");
  table.header.insert(table.header.end(),
                      {"starts", "poles", "wins", "top5s", "top10s", "dnfs", "laps_run", "laps_led",
                       "average_start", "average_finish", "best_start", "worst_start",
                       "best_finish", "worst_finish"});
  if (model.league) table.header.insert(table.header.end(), {"team", "class"});
  for (const ScoredRace& race : model.season.races) table.header.push_back(RaceName(race));

  table.rows.reserve(model.standings.size());
  for (const StandingsPlace& place : model.standings) {
    const SeasonRow& d = *place.row;
    const size_t driver = model.DriverIndex(d.driver_name);
    std::vector<Cell>& row = table.rows.emplace_back();
    row.reserve(table.header.size());
    row.push_back(Cell::Integer(place.position));
    row.push_back(Cell::Text(d.driver_name));
    for (long n : {long{d.points}, long{d.bonus_points}, long{d.SeasonTotal()},
                   long{place.behind_leader}, long{place.to_next}}) {
      row.push_back(Cell::Integer(n));
    }
    if (model.league) row.push_back(Cell::Integer(model.Adjustment(driver)));
    for (long n : {long{d.starts}, long{d.poles}, long{d.wins}, long{d.top5s}, long{d.top10s},
                   long{d.dnfs}, long{d.laps_run}, long{d.laps_led}}) {
      row.push_back(Cell::Integer(n));
    }
    row.push_back(Cell::Decimal(AverageText(d.start_sum, d.starts)));
    row.push_back(Cell::Decimal(AverageText(d.finish_sum, d.starts)));
    for (long n :
         {long{d.best_start}, long{d.worst_start}, long{d.best_finish}, long{d.worst_finish}}) {
      row.push_back(Cell::Integer(n));
    }
    if (model.league) {
      row.push_back(RulesName(model.TeamOf(d.driver_name)));
      row.push_back(RulesName(model.ClassOf(d.driver_name)));
    }
    for (int race = 1; race <= static_cast<int>(model.season.races.size()); ++race) {
      row.push_back(RaceScoreCell(model, driver, race));
    }
  }
  return table;
}

CellTable ResultsTable(const SeasonModel& model) {
  CellTable table;
  table.header = {"race",     "race_file", "driver", "start",  "finish",
                  "laps_run", "laps_led",  "status", "points", "bonus"};
  if (model.league) table.header.push_back("counted");
  for (size_t r = 0; r < model.season.races.size(); ++r) {
    const ScoredRace& race = model.season.races[r];
    for (const RaceRow& result : race.rows) {
      std::vector<Cell>& row = table.rows.emplace_back();
      row.reserve(table.header.size());
      row.insert(row.end(), {Cell::Integer(static_cast<long>(r + 1)), Cell::Text(race.file),
                             Cell::Text(result.driver_name), Cell::Integer(result.start_pos),
                             Cell::Integer(result.finish_pos), Cell::Integer(result.laps_run),
                             Cell::Integer(result.laps_led), Cell::Text(result.status),
                             Cell::Integer(result.race_points), Cell::Integer(result.race_bonus)});
      if (model.league) {
        const bool counted =
            model.Counted(model.DriverIndex(result.driver_name), static_cast<int>(r + 1));
        row.push_back(Cell::Text(counted ? "true" : "false"));
      }
    }
  }
  return table;
}

CellTable TeamsTable(const SeasonModel& model) {
  CellTable table;
  table.header = {"position", "team", "total_points", "drivers"};
  for (const TeamStanding& team : model.teams) {
    std::string drivers;
    for (const std::string& driver : team.drivers)
      drivers += (drivers.empty() ? "" : "; ") + driver;
    table.rows.push_back({Cell::Integer(team.position), RulesName(team.team),
                          Cell::Integer(team.total_points), Cell::Text(drivers)});
  }
  return table;
}

}  // namespace qm
