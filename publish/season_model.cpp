/*
 * Assembles a computed season, its rules and its title into one SeasonModel and answers the
 * lookups made on it. BuildSeasonModel moves its inputs into the model, indexes the drivers by
 * name, then derives standings, results, teams, labels and rankings, later steps reading what
 * earlier ones stored. Standings, results and rankings point into model.season, so the season must
 * stay in place once they exist. A driver index is a row of Table(); RaceScore and Counted take
 * races from 1, RaceCaption from 0.
 */
#include "publish/season_model.h"

#include <algorithm>

#include "base/run_error.h"
#include "files/files.h"
#include "text/format.h"

namespace qm {

namespace {

// A real value of a report, as the report rounds it: "12.50".
std::string TwoDecimals(float value) {
  // The reports' rounding, in a field wide enough that no "%" is needed.
  const std::string text = FormatTemplate("##########.##", {value});
  // Short numbers are padded on the left: 12.5 takes 5 of the field's 13 characters, so 8 blanks
  // are cut.
  return text.substr(text.find_first_not_of(' '));
}

// A template value as its report writes it, without the blanks around it.
RankingValue ValueOf(const FormatValue& value) {
  if (const long* n = std::get_if<long>(&value)) return {std::to_string(*n), false};
  if (const float* real = std::get_if<float>(&value)) return {TwoDecimals(*real), true};
  return {std::get<std::string>(value), false};
}

Ranking RankingOf(const ViewDefinition& view, const SeasonModel& model) {
  Ranking ranking{&view, {}};
  const SeasonTable& table = model.Table();
  for (const SeasonRow& listed : model.ViewRowsOf(view.view)) {
    // ViewRowsOf returns copies that end with this loop, so the row kept is the model's own, found
    // by name.
    RankingRow row{&table.rows[model.DriverIndex(listed.driver_name)], {}};
    const std::vector<FormatValue> values = CategoryRowValues(view.member, listed, model.figures);
    // Value 0 is the driver's name, which the row already gives through its SeasonRow.
    for (size_t i = 1; i < values.size(); ++i) row.values.push_back(ValueOf(values[i]));
    ranking.rows.push_back(std::move(row));
  }
  return ranking;
}

}  // namespace

std::string AverageText(long sum, long starts) { return TwoDecimals(Average(sum, starts)); }

std::string SeasonTitle(const std::string& season_dir) {
  const size_t slash = season_dir.find_last_of(kPathSeparators);
  const std::string name = slash == std::string::npos ? season_dir : season_dir.substr(slash + 1);
  return name.empty() ? "/" : name;
}

std::string RaceName(const ScoredRace& race) {
  const std::string& name = race.file;
  // The extension test guards the subtraction: "WEEK01.STN" has 10 characters, less 4 leaves
  // "WEEK01".
  return HasStandingsExtension(name) ? name.substr(0, name.size() - kStandingsExtension.size())
                                     : name;
}

size_t SeasonModel::DriverIndex(const std::string& driver_name) const {
  const auto found = driver_index.find(driver_name);
  if (found == driver_index.end()) throw RunError(kIllegalFunctionCall, "no driver " + driver_name);
  return found->second;
}

namespace {

// A race row added to the driver's score in its race.
void AddScore(std::optional<int>& score, const RaceRow& row) {
  // The first row turns none into a number, so a driver who ran for 0 points has a score of 0, not
  // none.
  score = score.value_or(0) + row.race_points + row.race_bonus;
}

}  // namespace

std::optional<int> SeasonModel::RaceScore(size_t driver, int race) const {
  // The driver's results are in race order.
  const std::vector<DriverResult>& all = results[driver];
  std::optional<int> score;
  // Finds the first entry at or after the race, then adds while the race matches. With entries for
  // races 1, 3, 3, 4, race 3 adds two rows; race 2 also lands on the first 3, which does not
  // match, and stays none.
  for (auto result = std::lower_bound(
           all.begin(), all.end(), race,
           [](const DriverResult&entry, int before) { return entry.race < before; });
       result != all.end() && result->race == race; ++result) {
    AddScore(score, *result->row);
  }
  return score;
}

std::vector<std::optional<int>> SeasonModel::RaceScores(size_t driver) const {
  std::vector<std::optional<int>> scores(season.races.size());
  for (const DriverResult& result : results[driver]) {
    AddScore(scores[static_cast<size_t>(result.race - 1)], *result.row);
  }
  return scores;
}

bool SeasonModel::Counted(size_t driver, int race) const {
  const std::vector<bool>& counted = season.league.drivers[driver].counted;
  const size_t index = static_cast<size_t>(race - 1);
  // The list of flags may be shorter than the season: a race past its end counts. With 3 flags,
  // race 5 gives index 4 and so true.
  return index >= counted.size() || counted[index];
}

int SeasonModel::Adjustment(size_t driver) const {
  return season.league.drivers[driver].adjustment;
}

std::optional<std::string> SeasonModel::TeamOf(const std::string& driver_name) const {
  const DriverRule* rule = rules.RuleOf(driver_name);
  // Without races the size() - 1 below would wrap round, so the rule's plain team is the answer
  // then. Past this test rule_teams must be set, which BuildSeasonModel does only after the
  // standings and results.
  if (rule == nullptr || rule->team_from.empty() || season.races.empty()) {
    return rule ? rule->team : std::nullopt;
  }
  const std::string* team = rule_teams->At(*rule, season.races.size() - 1);
  return team ? std::optional<std::string>(*team) : std::nullopt;
}

std::string SeasonModel::RaceCaption(size_t race) const {
  const std::optional<std::string>& label = race_labels[race];
  return label ? *label : RaceName(season.races[race]);
}

std::optional<std::string> SeasonModel::ClassOf(const std::string& driver_name) const {
  const DriverRule* rule = rules.RuleOf(driver_name);
  return rule ? rule->class_name : std::nullopt;
}

std::optional<std::string> SeasonModel::AdjustmentReasonOf(const std::string& driver_name) const {
  const DriverRule* rule = rules.RuleOf(driver_name);
  return rule ? rule->adjustment_reason : std::nullopt;
}

bool SeasonModel::AdjustmentReasons() const {
  return std::any_of(rules.drivers.begin(), rules.drivers.end(), [](const DriverRule& rule) {
    // A reason on an adjustment of 0 does not count. The rules alone decide, whether or not the
    // driver has a row in the season.
    return rule.adjustment != 0 && rule.adjustment_reason.has_value();
  });
}

bool SeasonModel::Stewarded() const {
  return std::any_of(season.races.begin(), season.races.end(),
                     [](const ScoredRace& race) { return !race.decisions.penalties.empty(); });
}

void BuildSeasonModel(SeasonModel& model, ComputedSeason season, std::string title, Rules rules) {
  model.title = std::move(title);
  model.rules = std::move(rules);
  model.league = !model.rules.ScoresAsFixed();
  model.season = std::move(season);
  // Taken only after the season has moved in, since the pointers stored below must lead into the
  // model. From here on the moved-from parameters are not to be read.
  const SeasonTable& table = model.Table();
  model.figures = FiguresOf(table, model.season.scoring);

  model.driver_index.clear();
  for (size_t i = 0; i < table.rows.size(); ++i) {
    // A repeated name would keep its first row, as emplace does not overwrite.
    model.driver_index.emplace(table.rows[i].driver_name, i);
  }

  const std::vector<SeasonRow> ranked = model.ViewRowsOf(kPointsView);
  model.standings.clear();
  for (size_t i = 0; i < ranked.size(); ++i) {
    // Behind the leader and to the next place, as the Points view computes them.
    const std::vector<FormatValue> values = ViewRowValues(kPointsView, ranked, i, model.figures);
    // The place points to the table's row, not to `ranked`, which ends with this function.
    // std::get throws if values 5 and 6, the two gaps, are not of type long.
    model.standings.push_back(
        {static_cast<int>(i + 1), &table.rows[model.DriverIndex(ranked[i].driver_name)],
         static_cast<int>(std::get<long>(values[5])), static_cast<int>(std::get<long>(values[6]))});
  }

  model.results.assign(table.rows.size(), {});
  for (size_t r = 0; r < model.season.races.size(); ++r) {
    // Going race by race and row by row gives each driver's list the race order that RaceScore's
    // binary search needs.
    for (const RaceRow& row : model.season.races[r].rows) {
      const size_t driver = model.DriverIndex(row.driver_name);
      const int race = static_cast<int>(r + 1);
      model.results[driver].push_back({race, &row, model.Counted(driver, race)});
    }
  }

  model.teams = LeagueTeamStandings(model.season, ranked, model.rules);
  model.classes = LeagueClassStandings(model.season, ranked, model.rules);
  model.rule_teams.emplace(model.season.races, model.rules);
  model.race_labels.clear();
  for (const ScoredRace& race : model.season.races) {
    const RaceRule* rule = model.rules.RaceRuleOf(race.file, race.listed_name);
    model.race_labels.push_back(rule ? rule->label : std::nullopt);
  }

  // Comes after the index and the figures, because RankingOf reads both.
  model.rankings.clear();
  for (const ViewDefinition& view : AllViews()) {
    if (view.kind == ViewKind::kCategory) model.rankings.push_back(RankingOf(view, model));
  }
}

}  // namespace qm
