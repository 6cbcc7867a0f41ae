#include "reports/league_standings.h"

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

#include "season/standings.h"

namespace qm {

std::vector<TeamStanding> TeamStandings(std::span<const SeasonRow> ranked, const Rules& rules) {
  std::vector<TeamStanding> teams;  // in order of their best driver's place
  for (const SeasonRow& row : ranked) {
    const DriverRule* rule = rules.RuleOf(row.driver_name);
    if (rule == nullptr || !rule->team) continue;
    auto team = std::find_if(teams.begin(), teams.end(),
                             [&](const TeamStanding& t) { return t.team == *rule->team; });
    if (team == teams.end()) team = teams.insert(teams.end(), TeamStanding{0, *rule->team, 0, {}});
    team->total_points += row.SeasonTotal();
    team->drivers.push_back(row.driver_name);
  }
  std::stable_sort(teams.begin(), teams.end(), [](const TeamStanding& a, const TeamStanding& b) {
    return a.total_points > b.total_points;
  });
  for (size_t i = 0; i < teams.size(); ++i) teams[i].position = static_cast<int>(i + 1);
  return teams;
}

std::vector<ClassStandings> ClassStandingsOf(std::span<const SeasonRow> ranked,
                                             const Rules& rules) {
  std::map<std::string, std::vector<ClassStanding>> classes;
  for (const SeasonRow& row : ranked) {
    const DriverRule* rule = rules.RuleOf(row.driver_name);
    if (rule == nullptr || !rule->class_name) continue;
    std::vector<ClassStanding>& standings = classes[*rule->class_name];
    standings.push_back(
        {static_cast<int>(standings.size() + 1), row.driver_name, row.SeasonTotal()});
  }
  std::vector<ClassStandings> out;
  for (auto& [name, standings] : classes) out.push_back({name, std::move(standings)});
  return out;
}

}  // namespace qm

namespace qm {

RuleTeams::RuleTeams(const std::vector<ScoredRace>& races, const Rules& rules) {
  for (const DriverRule& rule : rules.drivers) {
    if (rule.team_from.empty()) continue;
    std::vector<std::pair<size_t, const std::string*>>& from = from_[&rule];
    for (const TeamFrom& entry : rule.team_from) {
      for (size_t race = 0; race < races.size(); ++race) {
        if (NamesRace(entry.race_file, races[race].listed_name, races[race].file)) {
          from.emplace_back(race, &entry.team);
          break;
        }
      }
    }
    std::stable_sort(from.begin(), from.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
}

const std::string* RuleTeams::At(const DriverRule& rule, size_t race) const {
  if (rule.team) return &*rule.team;
  const auto found = from_.find(&rule);
  if (found == from_.end()) return nullptr;
  const std::string* team = nullptr;
  for (const auto& [first, name] : found->second) {
    if (first > race) break;
    team = name;
  }
  return team;
}

namespace {

// The place of each driver in the driver standings.
std::unordered_map<std::string, size_t> PlacesOf(std::span<const SeasonRow> ranked) {
  std::unordered_map<std::string, size_t> places;
  for (size_t i = 0; i < ranked.size(); ++i) places.emplace(ranked[i].driver_name, i);
  return places;
}

// What a team or a class gathers of one entrant, race by race.
struct Tally {
  std::string name;  // of the team, class or driver
  std::vector<std::optional<int>> race_scores;
  int total = 0;
  size_t best_place = SIZE_MAX;  // of its drivers in the driver standings
  std::vector<size_t> places;    // of its drivers, each once
};

// The tally of `name`, made on first use for a season of `races` races.
Tally& TallyOf(std::map<std::string, Tally>& tallies, const std::string& name, size_t races) {
  auto [found, added] = tallies.try_emplace(name);
  if (added) {
    found->second.name = name;
    found->second.race_scores.resize(races);
  }
  return found->second;
}

void AddDriver(Tally& tally, size_t place) {
  tally.best_place = std::min(tally.best_place, place);
  if (std::find(tally.places.begin(), tally.places.end(), place) == tally.places.end()) {
    tally.places.push_back(place);
  }
}

// The team of a car: its driver's team at the race when the rules give the
// driver one (none before the first race of a table), else the file's.
const std::string* TeamOfRow(const RaceRow& row, size_t race, const Rules& rules,
                             const RuleTeams& teams) {
  const DriverRule* rule = rules.RuleOf(row.driver_name);
  if (rule != nullptr && (rule->team || !rule->team_from.empty())) return teams.At(*rule, race);
  return row.team.empty() ? nullptr : &row.team;
}

// The sum of the best `best` scores (of all, for 0).
int BestSum(std::vector<int> scores, int best) {
  std::sort(scores.begin(), scores.end(), std::greater<>());
  if (best > 0 && scores.size() > static_cast<size_t>(best))
    scores.resize(static_cast<size_t>(best));
  return std::accumulate(scores.begin(), scores.end(), 0);
}

}  // namespace

std::vector<TeamStanding> LeagueTeamStandings(const ComputedSeason& season,
                                              std::span<const SeasonRow> ranked,
                                              const Rules& rules) {
  if (!rules.TeamsScoreByRace()) return TeamStandings(ranked, rules);
  const RuleTeams rule_teams(season.races, rules);
  const std::unordered_map<std::string, size_t> places = PlacesOf(ranked);
  std::map<std::string, Tally> teams;
  for (size_t race = 0; race < season.races.size(); ++race) {
    std::map<Tally*, std::vector<int>> cars;  // the race scores of each team's cars
    for (const RaceRow& row : season.races[race].rows) {
      const std::string* team = TeamOfRow(row, race, rules, rule_teams);
      if (team == nullptr) continue;
      Tally& tally = TallyOf(teams, StandingsSpelling(*team), season.races.size());
      AddDriver(tally, places.at(row.driver_name));
      cars[&tally].push_back(row.race_points + row.race_bonus);
    }
    for (auto& [tally, scores] : cars) {
      const int score = BestSum(std::move(scores), rules.best_per_race);
      tally->race_scores[race] = score;
      tally->total += score;
    }
  }
  std::vector<const Tally*> order;
  for (const auto& [key, tally] : teams) order.push_back(&tally);
  std::sort(order.begin(), order.end(),
            [](const Tally* a, const Tally* b) { return a->best_place < b->best_place; });
  std::stable_sort(order.begin(), order.end(),
                   [](const Tally* a, const Tally* b) { return a->total > b->total; });
  std::vector<TeamStanding> standings;
  for (const Tally* tally : order) {
    std::vector<size_t> driver_places = tally->places;
    std::sort(driver_places.begin(), driver_places.end());
    std::vector<std::string> drivers;
    for (const size_t place : driver_places) drivers.push_back(ranked[place].driver_name);
    standings.push_back({static_cast<int>(standings.size() + 1), tally->name, tally->total,
                         std::move(drivers), tally->race_scores});
  }
  return standings;
}

namespace {

// The class of a car: its driver's class in the rules, else the file's car
// class; empty for none.
std::string ClassOfRow(const RaceRow& row, const Rules& rules) {
  const DriverRule* rule = rules.RuleOf(row.driver_name);
  if (rule != nullptr && rule->class_name) return StandingsSpelling(*rule->class_name);
  return row.car_class;
}

// The points rules of a class: its own positions, else those of [points].
PointsRules ClassPoints(const std::string& class_name, const Rules& rules) {
  PointsRules points = rules.points;
  const ClassRule* rule = rules.ClassRuleOf(class_name);
  if (rule != nullptr && rule->positions) points.positions = *rule->positions;
  return points;
}

// The class score of a car placed `place` in its class (0: not placed, as a
// finishing position of 0 or below), with its points penalties `penalty`:
// a car not classified scores only per_start, a disqualified one nothing.
int ClassRaceScore(const RaceRow& row, int place, const PointsRules& points, int multiplier,
                   int penalty) {
  switch (row.classification) {
    case Classification::kDisqualified:
      return 0;
    case Classification::kNotClassified:
      return points.per_start * multiplier + penalty;
    case Classification::kClassified:
      break;
  }
  return (RacePointsFor(place, points) + points.per_start) * multiplier + row.race_bonus + penalty;
}

// A car of a race: its row and its place in the race's rows.
struct Car {
  const RaceRow* row;
  size_t index;
};

// Each car's class score in one race, added to its driver's tally of its
// class. A class's places follow the race's final classification: the
// finishing positions of its classified cars (of equal ones, the rows'
// order).
void ScoreClasses(const ScoredRace& race, size_t number, size_t races, const Rules& rules,
                  std::map<std::string, std::map<std::string, Tally>>& classes) {
  std::map<std::string, std::vector<Car>> cars;
  for (size_t i = 0; i < race.rows.size(); ++i) {
    std::string class_name = ClassOfRow(race.rows[i], rules);
    if (!class_name.empty()) cars[std::move(class_name)].push_back({&race.rows[i], i});
  }
  const std::vector<int>& penalties = race.decisions.points;
  for (auto& [class_name, rows] : cars) {
    const auto placed = [](const Car& car) {
      return car.row->finish_pos >= 1 && car.row->classification == Classification::kClassified;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const Car& a, const Car& b) {
      if (placed(a) != placed(b)) return placed(a);
      return placed(a) && a.row->finish_pos < b.row->finish_pos;
    });
    const PointsRules points = ClassPoints(class_name, rules);
    int place = 0;
    for (const Car& car : rows) {
      Tally& tally = TallyOf(classes[class_name], car.row->driver_name, races);
      const int penalty = car.index < penalties.size() ? penalties[car.index] : 0;
      const int score =
          ClassRaceScore(*car.row, placed(car) ? ++place : 0, points, race.multiplier, penalty);
      tally.race_scores[number] = tally.race_scores[number].value_or(0) + score;
    }
  }
}

}  // namespace

std::vector<ClassStandings> LeagueClassStandings(const ComputedSeason& season,
                                                 std::span<const SeasonRow> ranked,
                                                 const Rules& rules) {
  if (rules.class_scoring != ClassScoring::kClassPosition) return ClassStandingsOf(ranked, rules);
  std::map<std::string, std::map<std::string, Tally>> classes;  // by class, by driver
  for (size_t race = 0; race < season.races.size(); ++race) {
    ScoreClasses(season.races[race], race, season.races.size(), rules, classes);
  }
  const std::unordered_map<std::string, size_t> places = PlacesOf(ranked);
  std::unordered_map<std::string, size_t> rows;  // driver -> row of the season table
  const std::vector<SeasonRow>& table = season.league.table.rows;
  for (size_t i = 0; i < table.size(); ++i) rows.emplace(table[i].driver_name, i);
  std::vector<ClassStandings> out;
  for (auto& [class_name, drivers] : classes) {
    std::vector<Tally*> order;
    for (auto& [driver, tally] : drivers) {
      const DriverOutcome& outcome = season.league.drivers[rows.at(tally.name)];
      for (size_t race = 0; race < tally.race_scores.size(); ++race) {
        const bool counted = race >= outcome.counted.size() || outcome.counted[race];
        if (counted) tally.total += tally.race_scores[race].value_or(0);
      }
      tally.total += outcome.adjustment;
      tally.best_place = places.at(tally.name);
      order.push_back(&tally);
    }
    std::sort(order.begin(), order.end(),
              [](const Tally* a, const Tally* b) { return a->best_place < b->best_place; });
    std::stable_sort(order.begin(), order.end(),
                     [](const Tally* a, const Tally* b) { return a->total > b->total; });
    ClassStandings standings{class_name, {}};
    for (const Tally* tally : order) {
      standings.standings.push_back({static_cast<int>(standings.standings.size() + 1), tally->name,
                                     tally->total, tally->race_scores});
    }
    out.push_back(std::move(standings));
  }
  return out;
}

}  // namespace qm
