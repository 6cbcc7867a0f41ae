// season.json: the whole season for programs, its layout described by
// docs/season.schema.json.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "publish/exports.h"
#include "publish/text_encoding.h"

namespace qm {

namespace {

using Json = nlohmann::ordered_json;

Json Text(const std::string& bytes) { return Utf8FromStandings(bytes); }

Json Races(const SeasonModel& model) {
  Json races = Json::array();
  for (size_t r = 0; r < model.season.races.size(); ++r) {
    const ScoredRace& race = model.season.races[r];
    Json winner = nullptr;
    for (const RaceRow& row : race.rows) {
      if (row.finish_pos == 1) {
        winner = Text(row.driver_name);
        break;
      }
    }
    races.push_back({{"number", r + 1},
                     {"file", Text(race.file)},
                     {"entries", race.rows.size()},
                     {"winner", winner},
                     {"laps", race.laps}});
  }
  return races;
}

Json Standings(const SeasonModel& model) {
  Json standings = Json::array();
  for (const StandingsPlace& place : model.standings) {
    const SeasonRow& d = *place.row;
    standings.push_back({{"position", place.position},
                         {"driver", Text(d.driver_name)},
                         {"points", d.points},
                         {"bonus_points", d.bonus_points},
                         {"total_points", d.SeasonTotal()},
                         {"behind_leader", place.behind_leader},
                         {"to_next", place.to_next}});
  }
  return standings;
}

Json Drivers(const SeasonModel& model) {
  Json drivers = Json::array();
  const std::vector<SeasonRow>& rows = model.Table().rows;
  for (size_t i = 0; i < rows.size(); ++i) {
    const SeasonRow& d = rows[i];
    Json results = Json::array();
    for (const DriverResult& result : model.results[i]) {
      const RaceRow& r = *result.row;
      results.push_back({{"race", result.race},
                         {"start", r.start_pos},
                         {"finish", r.finish_pos},
                         {"laps_run", r.laps_run},
                         {"laps_led", r.laps_led},
                         {"status", Text(r.status)},
                         {"points", r.race_points},
                         {"bonus", r.race_bonus}});
    }
    drivers.push_back({{"driver", Text(d.driver_name)},
                       {"starts", d.starts},
                       {"start_sum", d.start_sum},
                       {"poles", d.poles},
                       {"wins", d.wins},
                       {"top5s", d.top5s},
                       {"top10s", d.top10s},
                       {"best_start", d.best_start},
                       {"worst_start", d.worst_start},
                       {"finish_sum", d.finish_sum},
                       {"best_finish", d.best_finish},
                       {"worst_finish", d.worst_finish},
                       {"dnfs", d.dnfs},
                       {"points", d.points},
                       {"bonus_points", d.bonus_points},
                       {"laps_run", d.laps_run},
                       {"laps_led", d.laps_led},
                       {"results", results}});
  }
  return drivers;
}

Json Rankings(const SeasonModel& model) {
  Json rankings = Json::object();
  for (const Ranking& ranking : model.rankings) {
    Json list = Json::array();
    for (const RankingRow& row : ranking.rows) {
      Json entry = {{"driver", Text(row.row->driver_name)}};
      for (size_t i = 0; i < row.values.size(); ++i) {
        const RankingValue& value = row.values[i];
        entry[std::string(ranking.view->value_keys[i])] =
            value.decimal ? Json(std::strtod(value.text.c_str(), nullptr))
                          : Json(std::strtol(value.text.c_str(), nullptr, 10));
      }
      list.push_back(std::move(entry));
    }
    rankings[std::string(ranking.view->key)] = std::move(list);
  }
  return rankings;
}

}  // namespace

std::vector<ExportFile> RenderJson(const SeasonModel& model) {
  const Json season = {{"format", "quillmark-season"},
                       {"version", 1},
                       {"total_races", model.Table().total_races},
                       {"total_laps", model.Table().total_laps},
                       {"races", Races(model)},
                       {"standings", Standings(model)},
                       {"drivers", Drivers(model)},
                       {"rankings", Rankings(model)}};
  return {{"season.json", season.dump(2) + "\n"}};
}

}  // namespace qm
