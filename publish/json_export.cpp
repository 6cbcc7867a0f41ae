// season.json: the whole season for programs, its layout described by
// docs/season.schema.json.
#include <cstdlib>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "publish/exports.h"
#include "publish/text_encoding.h"

namespace qm {

namespace {

using Json = nlohmann::ordered_json;

Json Text(const std::string& bytes) { return Utf8FromStandings(bytes); }

// An object with these members in this order, built straight into its
// container: nlohmann's own object literal makes a temporary array for every
// member, which the season's tens of thousands of result rows feel.
Json Object(std::initializer_list<std::pair<const char*, Json>> members) {
  Json object = Json::object();
  Json::object_t& container = object.get_ref<Json::object_t&>();
  container.reserve(members.size());
  for (const auto& [key, value] : members) container.emplace_back(key, value);
  return object;
}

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
    races.push_back(Object({{"number", r + 1},
                            {"file", Text(race.file)},
                            {"entries", race.rows.size()},
                            {"winner", winner},
                            {"laps", race.laps}}));
  }
  return races;
}

// A name the rules give, already UTF-8.
Json NameOrNull(const std::optional<std::string>& name) {
  return name ? Json(*name) : Json(nullptr);
}

// The rules as the settings file lays them out, every key given.
Json RulesJson(const Rules& rules) {
  const PointsRules& p = rules.points;
  Json races = Json::object();
  for (const RaceRule& race : rules.races) {
    races[race.race_file] = {{"multiplier", race.multiplier}};
  }
  Json drivers = Json::object();
  for (const DriverRule& rule : rules.drivers) {
    drivers[rule.driver_name] = rule.same_as ? Json{{"same_as", *rule.same_as}}
                                             : Json{{"adjustment", rule.adjustment},
                                                    {"team", NameOrNull(rule.team)},
                                                    {"class", NameOrNull(rule.class_name)}};
  }
  return {
      {"points",
       {{"positions", p.positions},
        {"other_positions", p.other_positions},
        {"per_start", p.per_start},
        {"led_a_lap", p.led_a_lap},
        {"led_most_laps", p.led_most_laps},
        {"pole", p.pole}}},
      {"season", {{"drop_worst", rules.drop_worst}, {"tie_break", TieBreakName(rules.tie_break)}}},
      {"races", races},
      {"drivers", drivers},
      {"export", {{"formats", rules.export_formats}}}};
}

Json Teams(const SeasonModel& model) {
  Json teams = Json::array();
  for (const TeamStanding& team : model.teams) {
    Json drivers = Json::array();
    for (const std::string& driver : team.drivers) drivers.push_back(Text(driver));
    teams.push_back({{"position", team.position},
                     {"team", team.team},
                     {"total_points", team.total_points},
                     {"drivers", drivers}});
  }
  return teams;
}

Json Classes(const SeasonModel& model) {
  Json classes = Json::object();
  for (const ClassStandings& standings : model.classes) {
    Json list = Json::array();
    for (const ClassStanding& place : standings.standings) {
      list.push_back({{"position", place.position},
                      {"driver", Text(place.driver)},
                      {"total_points", place.total_points}});
    }
    classes[standings.class_name] = std::move(list);
  }
  return classes;
}

// Leaves out the keys of the league's figures when the season is scored by
// the fixed rules, so that such a season keeps its layout.
Json WithoutLeagueKeys(Json object, const SeasonModel& model,
                       std::initializer_list<const char*> keys) {
  if (!model.league) {
    for (const char* key : keys) object.erase(key);
  }
  return object;
}

Json Standings(const SeasonModel& model) {
  Json standings = Json::array();
  for (const StandingsPlace& place : model.standings) {
    const SeasonRow& d = *place.row;
    standings.push_back(WithoutLeagueKeys(
        Object({{"position", place.position},
                {"driver", Text(d.driver_name)},
                {"points", d.points},
                {"bonus_points", d.bonus_points},
                {"total_points", d.SeasonTotal()},
                {"behind_leader", place.behind_leader},
                {"to_next", place.to_next},
                {"adjustment", model.Adjustment(model.DriverIndex(d.driver_name))}}),
        model, {"adjustment"}));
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
      results.push_back(WithoutLeagueKeys(
          Object({{"race", result.race},
                  {"start", r.start_pos},
                  {"finish", r.finish_pos},
                  {"laps_run", r.laps_run},
                  {"laps_led", r.laps_led},
                  {"status", Text(r.status)},
                  {"points", r.race_points},
                  {"bonus", r.race_bonus},
                  {"counted", result.counted},
                  {"multiplier", model.season.races[result.race - 1].multiplier}}),
          model, {"counted", "multiplier"}));
    }
    drivers.push_back(WithoutLeagueKeys(Object({{"driver", Text(d.driver_name)},
                                                {"team", NameOrNull(model.TeamOf(d.driver_name))},
                                                {"class", NameOrNull(model.ClassOf(d.driver_name))},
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
                                                {"laps_led", d.laps_led}}),
                                        model, {"team", "class"}));
    // Last, and moved in: the rows are most of the file.
    drivers.back().get_ref<Json::object_t&>().emplace_back("results", std::move(results));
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
  const Json season = WithoutLeagueKeys({{"format", "quillmark-season"},
                                         {"version", 1},
                                         {"total_races", model.Table().total_races},
                                         {"total_laps", model.Table().total_laps},
                                         {"rules", RulesJson(model.rules)},
                                         {"races", Races(model)},
                                         {"standings", Standings(model)},
                                         {"drivers", Drivers(model)},
                                         {"rankings", Rankings(model)},
                                         {"teams", Teams(model)},
                                         {"classes", Classes(model)}},
                                        model, {"rules", "teams", "classes"});
  return {{"season.json", season.dump(2) + "\n"}};
}

}  // namespace qm
