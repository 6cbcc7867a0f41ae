/*
 * Decides the order of one race before it is scored. ClassifyRace moves the rows into entries,
 * lets MarkNotClassified split off the rows short of the distance, applies the penalties one after
 * another, and writes the rows back, renumbered if a row may have moved. The entries are grouped
 * by classification after each step, which GroupOf relies on to bound a move. Points penalties are
 * only summed here: the returned decisions go to AddPenaltyPoints once the race points are set.
 */
#include "season/penalties.h"

#include <algorithm>
#include <utility>

#include "season/standings.h"

namespace qm {
namespace {

constexpr std::string_view kNotClassified = "Not classified";
constexpr std::string_view kDisqualified = "Disqualified";
constexpr int kPercent = 100;
constexpr int64_t kMsPerSecond = 1000;

// A row while the race is classified, with its points penalties so far.
struct Entry {
  RaceRow row;
  int points = 0;
};

// The rows stand classified, then not classified, then disqualified: the
// rows of entry i's classification are [first, last).
std::pair<size_t, size_t> GroupOf(const std::vector<Entry>& entries, size_t i) {
  const Classification of = entries[i].row.classification;
  size_t first = i;
  size_t last = i + 1;
  while (first > 0 && entries[first - 1].row.classification == of) --first;
  while (last < entries.size() && entries[last].row.classification == of) ++last;
  return {first, last};
}

// Moves entry `from` to place `to`, the entries between moving up one.
void MoveDown(std::vector<Entry>& entries, size_t from, size_t to) {
  // With A B C D, moving from 1 to 3 gives A C D B. `to` must not be below `from`; when they are
  // equal nothing moves.
  std::rotate(entries.begin() + static_cast<std::ptrdiff_t>(from),
              entries.begin() + static_cast<std::ptrdiff_t>(from) + 1,
              entries.begin() + static_cast<std::ptrdiff_t>(to) + 1);
}

// Rows whose laps run are below `percent` of the winner's (the limit
// rounded down) are not classified and go below the others, keeping their
// order. True when there is one.
bool MarkNotClassified(std::vector<Entry>& entries, int percent) {
  if (percent == 0 || entries.empty()) return false;
  // A winner with 33 laps and 90 percent give 2970 / 100 = 29: a row with 29 laps is classified,
  // one with 28 is not. The winner is the front row, so the rows must arrive in finishing order.
  const int64_t limit =
      int64_t{percent} * std::max<int16_t>(entries.front().row.laps_run, 0) / kPercent;
  bool any = false;
  for (Entry& entry : entries) {
    if (entry.row.laps_run >= limit) continue;
    entry.row.classification = Classification::kNotClassified;
    any = true;
  }
  std::stable_partition(entries.begin(), entries.end(), [](const Entry& entry) {
    return entry.row.classification == Classification::kClassified;
  });
  return any;
}

// "races."WEEK03.STN".penalties[2]"
std::string PenaltyName(const RaceRule& rule, size_t index) {
  return "races." + SettingKeyText(rule.race_file) + ".penalties[" + std::to_string(index) + "]";
}

[[noreturn]] void RefusePenalty(const RaceRule& rule, size_t index, const std::string& what) {
  throw RulesError(std::string(kRulesFile) + " line " + std::to_string(rule.penalties[index].line) +
                   ": " + PenaltyName(rule, index) + what);
}

// Entry `i` ranks after `next` by laps run, then total time.
bool RanksAfter(const RaceRow& row, const RaceRow& next) {
  if (next.laps_run != row.laps_run) return next.laps_run > row.laps_run;
  // A row without a time (below 0) is not passed on time, and equal times leave the order as it
  // is.
  return next.total_time_ms >= 0 && next.total_time_ms < row.total_time_ms;
}

// The penalty being applied: the race, its rule and the entry's place.
struct PenaltyStep {
  const RaceRule& rule;
  size_t index;  // of the penalty in the rule
  std::string_view race_file;
};

void AddSeconds(std::vector<Entry>& entries, size_t i, const PenaltyStep& step) {
  // Asked of the whole race first, so that the message tells a race without times from a single
  // row without one.
  const bool race_timed = std::any_of(entries.begin(), entries.end(), [](const Entry& entry) {
    return entry.row.total_time_ms >= 0;
  });
  const std::string race(step.race_file);
  if (!race_timed) {
    const char* why =
        HasStandingsExtension(race) ? " (a standings file has none)" : " in its result file";
    RefusePenalty(
        step.rule, step.index,
        ".seconds: " + race + " has no total race times" + why + "; give positions instead");
  }
  RaceRow& row = entries[i].row;
  if (row.total_time_ms < 0) {
    RefusePenalty(step.rule, step.index,
                  ".seconds: " + row.driver_name + " has no total race time in " + race);
  }
  row.total_time_ms += step.rule.penalties[step.index].amount * kMsPerSecond;
  // The row goes down past each next row that now ranks ahead and stops at the first that does
  // not. With 5 seconds, 100000 ms becomes 105000 and passes 103000 but not 106000 on equal laps.
  // The group's end bounds it, so it stays above the rows of a lower classification.
  size_t to = i;
  const size_t last = GroupOf(entries, i).second;
  while (to + 1 < last && RanksAfter(row, entries[to + 1].row)) ++to;
  MoveDown(entries, i, to);
}

// Applies one penalty to the classification the earlier ones left. True
// when it may have moved a row.
bool ApplyPenalty(std::vector<Entry>& entries, size_t i, const PenaltyStep& step) {
  const Penalty& penalty = step.rule.penalties[step.index];
  Entry& entry = entries[i];
  if (entry.row.classification == Classification::kDisqualified) return false;
  switch (penalty.kind) {
    case PenaltyKind::kPoints:
      entry.points += penalty.amount;
      return false;
    case PenaltyKind::kPositions: {
      // The last place of the group: from place 2 of a group ending at 3, a drop of 3 stops at 3.
      const size_t last = GroupOf(entries, i).second - 1;
      MoveDown(entries, i, std::min(last, i + static_cast<size_t>(penalty.amount)));
      return true;
    }
    case PenaltyKind::kSeconds:
      AddSeconds(entries, i, step);
      return true;
    case PenaltyKind::kDisqualified:
      entry.row.classification = Classification::kDisqualified;
      // Clears what earlier points penalties added; later ones end at the check above, so a
      // disqualified row keeps 0.
      entry.points = 0;
      MoveDown(entries, i, entries.size() - 1);
      return true;
  }
  return false;
}

// Applies the race's penalties in order; true when one may have moved a row.
bool ApplyPenalties(std::vector<Entry>& entries, const RaceRule& rule, const Rules& rules,
                    std::string_view race_file, RaceDecisions& decisions) {
  bool moved = false;
  for (size_t index = 0; index < rule.penalties.size(); ++index) {
    Penalty applied = rule.penalties[index];
    // Renamed in a copy that goes into the decisions; the rule keeps the name the settings file
    // gave.
    applied.driver = rules.SeasonNameOf(StandingsSpelling(applied.driver));
    // Searched anew for each penalty, because the one before may have moved the rows.
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
      return entry.row.driver_name == applied.driver;
    });
    if (found == entries.end()) {
      RefusePenalty(rule, index,
                    ".driver: " + applied.driver + " has no row in " + std::string(race_file));
    }
    moved |= ApplyPenalty(entries, static_cast<size_t>(found - entries.begin()),
                          {rule, index, race_file});
    decisions.penalties.push_back(std::move(applied));
  }
  return moved;
}

}  // namespace

std::string_view ClassificationStatus(Classification classification) {
  switch (classification) {
    case Classification::kNotClassified:
      return kNotClassified;
    case Classification::kDisqualified:
      return kDisqualified;
    case Classification::kClassified:
      break;
  }
  return {};
}

RaceDecisions ClassifyRace(std::vector<RaceRow>& rows, const RaceRule* race_rule,
                           const Rules& rules, std::string_view race_file) {
  RaceDecisions decisions;
  const bool with_penalties = race_rule != nullptr && !race_rule->penalties.empty();
  if (rules.classified_percent == 0 && !with_penalties) return decisions;
  std::vector<FilePlace> before;
  std::vector<Entry> entries;
  for (RaceRow& row : rows) {
    // Copied before the row is moved from in the next statement.
    before.push_back({row.driver_name, row.finish_pos, row.status});
    entries.push_back({std::move(row), 0});
  }
  bool changed = MarkNotClassified(entries, rules.classified_percent);
  if (with_penalties) changed |= ApplyPenalties(entries, *race_rule, rules, race_file, decisions);
  rows.clear();
  for (Entry& entry : entries) {
    decisions.points.push_back(entry.points);
    rows.push_back(std::move(entry.row));
  }
  // Points penalties alone leave `changed` false, so the file's positions stand and `before` stays
  // empty.
  if (!changed) return decisions;
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].finish_pos = static_cast<int16_t>(i + 1);
    const std::string_view status = ClassificationStatus(rows[i].classification);
    if (!status.empty()) rows[i].status = status;
  }
  decisions.before = std::move(before);
  return decisions;
}

void AddPenaltyPoints(std::vector<RaceRow>& rows, const RaceDecisions& decisions,
                      std::string_view source) {
  // `points` runs parallel to the rows as ClassifyRace left them, so they must not be reordered in
  // between; when it returned early, `points` is empty and nothing is added.
  for (size_t i = 0; i < decisions.points.size(); ++i) {
    if (decisions.points[i] == 0) continue;
    rows[i].race_points = Fit16(rows[i].race_points + decisions.points[i],
                                "race points with the penalty", rows[i].driver_name, source);
  }
}

}  // namespace qm
