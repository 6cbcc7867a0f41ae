// A driver's season statistics, one row each: where the row keeps it, what
// season.json and the CSV call it, its caption, how a race adds to it and
// where the standings tables show it. The season file, the calculation, the
// JSON, the standings tables of the CSV, the spreadsheet and the page read
// this table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "season/season.h"

namespace qm {

// How a race row merges into the season's figure.
enum class Merging : uint8_t {
  kSum,    // adds the race's amount
  kLeast,  // keeps the smallest amount (a best position)
  kMost,   // keeps the largest amount (a worst position)
};

// Where the standings tables (CSV, spreadsheet) put the statistic.
enum class StandingsGroup : uint8_t {
  kNone,       // only in the averages made from it
  kScore,      // after the driver, before the total
  kCount,      // after the totals, before the averages
  kPositions,  // after the averages
};

struct Statistic {
  int16_t SeasonRow::*member;
  std::string_view key;      // in season.json and the standings CSV
  std::string_view caption;  // over its column in the spreadsheet and on the page
  std::string_view what;     // in the message of a figure out of range
  Merging merging;
  int (*amount)(const RaceRow& race);  // what a race adds, or offers as best or worst
  StandingsGroup group;
  int page_column;  // its place among the page's statistic columns, 1 first; 0 none
};

namespace statistic_amounts {
constexpr int One(const RaceRow&) { return 1; }
constexpr int Start(const RaceRow& race) { return race.start_pos; }
constexpr int Finish(const RaceRow& race) { return race.finish_pos; }
constexpr int Pole(const RaceRow& race) { return race.start_pos == 1 ? 1 : 0; }
constexpr int Win(const RaceRow& race) { return race.finish_pos == 1 ? 1 : 0; }
constexpr int Top5(const RaceRow& race) { return race.finish_pos <= 5 ? 1 : 0; }
constexpr int Top10(const RaceRow& race) { return race.finish_pos <= 10 ? 1 : 0; }
constexpr int Dnf(const RaceRow& race) { return race.status != "Running" ? 1 : 0; }
constexpr int Points(const RaceRow& race) { return race.race_points; }
constexpr int Bonus(const RaceRow& race) { return race.race_bonus; }
constexpr int LapsRun(const RaceRow& race) { return race.laps_run; }
constexpr int LapsLed(const RaceRow& race) { return race.laps_led; }
}  // namespace statistic_amounts

// Every statistic, in the order of SEASON.TXT and of season.json.
inline constexpr std::array<Statistic, 16> kStatistics = [] {
  namespace a = statistic_amounts;
  using M = Merging;
  using G = StandingsGroup;
  using S = SeasonRow;
  return std::array<Statistic, 16>{{
      {&S::starts, "starts", "Starts", "starts", M::kSum, a::One, G::kCount, 0},
      {&S::start_sum, "start_sum", "", "sum of starting positions", M::kSum, a::Start, G::kNone, 0},
      {&S::poles, "poles", "Poles", "poles", M::kSum, a::Pole, G::kCount, 3},
      {&S::wins, "wins", "Wins", "wins", M::kSum, a::Win, G::kCount, 1},
      {&S::top5s, "top5s", "Top 5s", "top 5's", M::kSum, a::Top5, G::kCount, 2},
      {&S::top10s, "top10s", "Top 10s", "top 10's", M::kSum, a::Top10, G::kCount, 0},
      {&S::best_start, "best_start", "Best start", "", M::kLeast, a::Start, G::kPositions, 0},
      {&S::worst_start, "worst_start", "Worst start", "", M::kMost, a::Start, G::kPositions, 0},
      {&S::finish_sum, "finish_sum", "", "sum of finishing positions", M::kSum, a::Finish, G::kNone,
       0},
      {&S::best_finish, "best_finish", "Best finish", "", M::kLeast, a::Finish, G::kPositions, 0},
      {&S::worst_finish, "worst_finish", "Worst finish", "", M::kMost, a::Finish, G::kPositions, 0},
      {&S::dnfs, "dnfs", "DNFs", "DNFs", M::kSum, a::Dnf, G::kCount, 0},
      {&S::points, "points", "Points", "points", M::kSum, a::Points, G::kScore, 0},
      {&S::bonus_points, "bonus_points", "Bonus points", "bonus points", M::kSum, a::Bonus,
       G::kScore, 0},
      {&S::laps_run, "laps_run", "Laps run", "laps run", M::kSum, a::LapsRun, G::kCount, 0},
      {&S::laps_led, "laps_led", "Laps led", "laps led", M::kSum, a::LapsLed, G::kCount, 4},
  }};
}();

}  // namespace qm
