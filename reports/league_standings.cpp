#include "reports/league_standings.h"

#include <algorithm>
#include <map>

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
