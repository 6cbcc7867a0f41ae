#include "season/season_file.h"

#include <algorithm>
#include <cstdint>

#include "console/format.h"
#include "host/run_error.h"
#include "season/standings.h"

namespace qm {
namespace {

void AppendLine(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}
void AppendNumberLine(std::string& out, int n) { AppendLine(out, NumberText(n)); }

// a + b as a 16-bit statistic; a result that does not fit is error 6.
int16_t Sum16(int16_t a, int b) {
  const int sum = a + b;
  if (sum < INT16_MIN || sum > INT16_MAX) throw RunError(kOverflow, "statistic out of range");
  return static_cast<int16_t>(sum);
}

// The sixteen statistics in the order of the season file.
constexpr int16_t SeasonRow::*kStatistics[] = {
    &SeasonRow::starts,      &SeasonRow::start_sum,    &SeasonRow::poles,
    &SeasonRow::wins,        &SeasonRow::top5s,        &SeasonRow::top10s,
    &SeasonRow::best_start,  &SeasonRow::worst_start,  &SeasonRow::finish_sum,
    &SeasonRow::best_finish, &SeasonRow::worst_finish, &SeasonRow::dnfs,
    &SeasonRow::points,      &SeasonRow::bonus_points, &SeasonRow::laps_run,
    &SeasonRow::laps_led};

// The largest Points + BonusPoints a driver may have.
constexpr int kPointsLimit = 32766;

}  // namespace

std::string RaceFileName(int race) { return "RACE" + DigitsText(race) + ".TXT"; }

std::string RaceFileText(const std::vector<RaceRow>& rows) {
  std::string out;
  out.reserve(rows.size() * 64);
  for (const RaceRow& row : rows) {
    AppendLine(out, row.driver_name);
    for (int n : {row.start_pos, row.finish_pos, row.race_points, row.race_bonus, row.laps_run,
                  row.laps_led}) {
      AppendNumberLine(out, n);
    }
    AppendLine(out, row.status);
  }
  return out;
}

bool RaceFileReader::ReadRow(RaceRow& row) {
  if (reader_.AtEnd()) return false;
  row.driver_name = reader_.ReadLine();
  for (int16_t* n : {&row.start_pos, &row.finish_pos, &row.race_points, &row.race_bonus,
                     &row.laps_run, &row.laps_led}) {
    *n = reader_.ReadNumber();
  }
  row.status = TrimLeadingBlanks(reader_.ReadLine());
  return true;
}

namespace {

// A driver's row before the first race merged into it: every count and sum 0,
// and best and worst positions that the first race's positions replace.
SeasonRow NewSeasonRow(const std::string& name) {
  SeasonRow row;
  row.driver_name = name;
  row.best_start = row.best_finish = INT16_MAX;
  row.worst_start = row.worst_finish = INT16_MIN;
  return row;
}

// Adds one race row to a driver's statistics. `test_points_limit` is false
// for a row that this race row creates.
void Merge(SeasonRow& row, const RaceRow& race, bool test_points_limit) {
  const int16_t start = race.start_pos;
  const int16_t finish = race.finish_pos;
  row.starts = Sum16(row.starts, 1);
  row.start_sum = Sum16(row.start_sum, start);
  row.poles = Sum16(row.poles, start == 1);
  row.wins = Sum16(row.wins, finish == 1);
  row.top5s = Sum16(row.top5s, finish <= 5);
  row.top10s = Sum16(row.top10s, finish <= 10);
  row.best_start = std::min(row.best_start, start);
  row.worst_start = std::max(row.worst_start, start);
  row.finish_sum = Sum16(row.finish_sum, finish);
  row.best_finish = std::min(row.best_finish, finish);
  row.worst_finish = std::max(row.worst_finish, finish);
  row.dnfs = Sum16(row.dnfs, race.status != "Running");
  row.points = Sum16(row.points, race.race_points);
  row.bonus_points = Sum16(row.bonus_points, race.race_bonus);
  if (test_points_limit && row.SeasonTotal() > kPointsLimit) {
    throw RunError(kOverflow, "points limit");
  }
  row.laps_run = Sum16(row.laps_run, race.laps_run);
  row.laps_led = Sum16(row.laps_led, race.laps_led);
}

}  // namespace

void SeasonAccumulator::Add(const RaceRow& race) {
  auto found = index_.find(race.driver_name);
  if (found == index_.end()) {
    if (table_.rows.size() == kMaxRows) throw RunError(kOverflow, "more drivers than rows");
    index_.emplace(race.driver_name, table_.rows.size());
    table_.rows.push_back(NewSeasonRow(race.driver_name));
    Merge(table_.rows.back(), race, false);
  } else {
    Merge(table_.rows[found->second], race, true);
  }
  if (race.finish_pos == 1) table_.total_laps = Sum16(table_.total_laps, race.laps_run);
}

std::string SeasonFileText(const SeasonTable& table) {
  std::string out;
  out.reserve(16 + table.rows.size() * 128);
  AppendNumberLine(out, table.total_races);
  AppendNumberLine(out, table.total_laps);
  for (const SeasonRow& row : table.rows) {
    AppendLine(out, row.driver_name);
    for (auto statistic : kStatistics) AppendNumberLine(out, row.*statistic);
  }
  return out;
}

SeasonTable ParseSeasonFile(std::string bytes) {
  SeasonTable table;
  TextReader reader(std::move(bytes));
  table.total_races = reader.ReadNumber();
  table.total_laps = reader.ReadNumber();
  while (!reader.AtEnd()) {
    if (table.rows.size() == kMaxRows) throw RunError(kOverflow, "more drivers than rows");
    SeasonRow row;
    row.driver_name = reader.ReadLine();
    for (auto statistic : kStatistics) row.*statistic = reader.ReadNumber();
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace qm
