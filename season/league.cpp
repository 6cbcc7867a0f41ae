/*
 * Applies the season-wide rules after the races are merged. LeagueTally::Add gathers, per driver,
 * a score for each race and counts of finishing places; Apply then works down the table's rows,
 * taking out dropped races, adding adjustments and handing the place counts to TieBreakKeys, whose
 * Before settles equal totals. Add has to have seen every driver of the table before Apply is
 * called.
 */
#include "season/league.h"

#include <algorithm>
#include <numeric>

#include "season/nearest_name.h"
#include "season/standings.h"

namespace qm {

namespace {

// The races a driver's lowest `count` scores were made in: lowest first, and
// of equal scores the earliest race.
std::vector<size_t> LowestScores(const std::vector<RaceScore>& scores, int count) {
  // Sorts race indices instead of scores, so the caller can mark the race. Totals 12, 5, 9, 5 with
  // a count of 2 give races 1 and 3 (from 0). `count` must not exceed the number of races, or
  // resize would pad with index 0.
  std::vector<size_t> races(scores.size());
  std::iota(races.begin(), races.end(), 0);
  std::stable_sort(races.begin(), races.end(),
                   [&](size_t a, size_t b) { return scores[a].Total() < scores[b].Total(); });
  races.resize(static_cast<size_t>(count));
  return races;
}

void Drop(SeasonRow& row, DriverOutcome& outcome, int count) {
  for (size_t race : LowestScores(outcome.scores, count)) {
    outcome.counted[race] = false;
    row.points = Fit16(row.points - outcome.scores[race].points, "points without the dropped races",
                       row.driver_name);
    row.bonus_points = Fit16(row.bonus_points - outcome.scores[race].bonus,
                             "bonus without the dropped races", row.driver_name);
  }
}

// The drivers of the table, in its order.
std::vector<std::string> DriverNames(const SeasonTable& table) {
  std::vector<std::string> names;
  names.reserve(table.rows.size());
  for (const SeasonRow& row : table.rows) names.push_back(row.driver_name);
  return names;
}

}  // namespace

bool TieBreakKeys::Before(const SeasonRow& a, const SeasonRow& b) const {
  if (!countback) return false;
  static const std::vector<int> kNoFinishes;
  const auto finishes_of = [&](const SeasonRow& row) -> const std::vector<int>& {
    const auto found = finishes.find(row.driver_name);
    return found == finishes.end() ? kNoFinishes : found->second;
  };
  const std::vector<int>& fa = finishes_of(a);
  const std::vector<int>& fb = finishes_of(b);
  // Counts {2, 1} rank before {2, 0, 3}: the wins are equal and the second places decide, 1
  // against 0. A place past the end of the shorter list counts as 0.
  for (size_t place = 0; place < std::max(fa.size(), fb.size()); ++place) {
    const int count_a = place < fa.size() ? fa[place] : 0;
    const int count_b = place < fb.size() ? fb[place] : 0;
    if (count_a != count_b) return count_a > count_b;
  }
  return false;
}

void LeagueTally::Add(int race, const RaceRow& row) {
  Driver& driver = drivers_[row.driver_name];
  // The first row sizes the list for the whole season, so a race the driver misses stays at 0 and
  // can be dropped.
  if (driver.scores.empty()) driver.scores.resize(static_cast<size_t>(total_races_));
  RaceScore& score = driver.scores[static_cast<size_t>(race - 1)];
  score.points += row.race_points;
  score.bonus += row.race_bonus;
  if (row.finish_pos >= 1) {
    const size_t place = static_cast<size_t>(row.finish_pos - 1);
    if (driver.finishes.size() <= place) driver.finishes.resize(place + 1);
    ++driver.finishes[place];
  }
}

LeagueSeason LeagueTally::Apply(SeasonTable table, const Rules& rules) const {
  LeagueSeason season;
  season.tie_break.countback = rules.tie_break == TieBreak::kCountback;
  // count_best leaves out all but the best: the lowest of the others.
  const int left_out =
      rules.count_best > 0 ? std::max(0, total_races_ - rules.count_best) : rules.drop_worst;
  // With 12 races, count_best = 8 leaves out 4; with 6 races it leaves out none. Dropping as many
  // races as were scored would empty the season, so then none is dropped.
  const bool dropping = left_out > 0 && left_out < total_races_;
  if (rules.drop_worst > 0 && !dropping) {
    season.warnings.push_back(
        std::string(kRulesFile) + ": season.drop_worst = " + std::to_string(rules.drop_worst) +
        " is not below the " + std::to_string(total_races_) + " races scored; no race is dropped");
  }
  for (SeasonRow& row : table.rows) {
    const Driver& driver = drivers_.at(row.driver_name);
    DriverOutcome outcome{driver.scores, std::vector<bool>(driver.scores.size(), true), 0};
    if (dropping) Drop(row, outcome, left_out);
    if (const DriverRule* rule = rules.RuleOf(row.driver_name)) {
      outcome.adjustment = rule->adjustment;
      row.points = Fit16(row.points + rule->adjustment, "adjusted points", row.driver_name);
      // Checks the range alone: points and bonus can each fit 16 bits while their sum does not.
      Fit16(row.SeasonTotal(), "adjusted season total", row.driver_name);
    }
    if (season.tie_break.countback) season.tie_break.finishes[row.driver_name] = driver.finishes;
    season.drivers.push_back(std::move(outcome));
  }
  std::optional<NearestName> nearest;
  for (const DriverRule& rule : rules.drivers) {
    if (rule.same_as || drivers_.count(StandingsSpelling(rule.driver_name)) != 0) continue;
    // Built at the first unknown name, so a season without one does no work for it.
    if (!nearest) nearest.emplace(DriverNames(table));
    season.warnings.push_back(std::string(kRulesFile) + ": drivers." +
                              SettingKeyText(rule.driver_name) + " names no driver of the season" +
                              DidYouMean(nearest->To(rule.driver_name)));
  }
  season.table = std::move(table);
  return season;
}

}  // namespace qm
