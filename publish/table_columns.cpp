#include "publish/table_columns.h"

namespace qm {

CellTable StandingsTable(const SeasonModel& model) {
  CellTable table;
  table.header = {"position",      "driver",         "points",     "bonus_points", "total_points",
                  "behind_leader", "to_next",        "starts",     "poles",        "wins",
                  "top5s",         "top10s",         "dnfs",       "laps_run",     "laps_led",
                  "average_start", "average_finish", "best_start", "worst_start",  "best_finish",
                  "worst_finish"};
  for (const ScoredRace& race : model.season.races) table.header.push_back(RaceName(race));

  for (const StandingsPlace& place : model.standings) {
    const SeasonRow& d = *place.row;
    std::vector<Cell> row = {Cell::Integer(place.position), Cell::Text(d.driver_name)};
    for (long n :
         {long{d.points}, long{d.bonus_points}, long{d.SeasonTotal()}, long{place.behind_leader},
          long{place.to_next}, long{d.starts}, long{d.poles}, long{d.wins}, long{d.top5s},
          long{d.top10s}, long{d.dnfs}, long{d.laps_run}, long{d.laps_led}}) {
      row.push_back(Cell::Integer(n));
    }
    row.push_back(Cell::Decimal(AverageText(d.start_sum, d.starts)));
    row.push_back(Cell::Decimal(AverageText(d.finish_sum, d.starts)));
    for (long n :
         {long{d.best_start}, long{d.worst_start}, long{d.best_finish}, long{d.worst_finish}}) {
      row.push_back(Cell::Integer(n));
    }
    const size_t driver = model.DriverIndex(d.driver_name);
    for (size_t race = 1; race <= model.season.races.size(); ++race) {
      const std::optional<int> score = model.RaceScore(driver, static_cast<int>(race));
      row.push_back(score ? Cell::Integer(*score) : Cell{});
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

CellTable ResultsTable(const SeasonModel& model) {
  CellTable table;
  table.header = {"race",     "race_file", "driver", "start",  "finish",
                  "laps_run", "laps_led",  "status", "points", "bonus"};
  for (size_t r = 0; r < model.season.races.size(); ++r) {
    const ScoredRace& race = model.season.races[r];
    for (const RaceRow& result : race.rows) {
      table.rows.push_back({Cell::Integer(static_cast<long>(r + 1)), Cell::Text(race.file),
                            Cell::Text(result.driver_name), Cell::Integer(result.start_pos),
                            Cell::Integer(result.finish_pos), Cell::Integer(result.laps_run),
                            Cell::Integer(result.laps_led), Cell::Text(result.status),
                            Cell::Integer(result.race_points), Cell::Integer(result.race_bonus)});
    }
  }
  return table;
}

}  // namespace qm
