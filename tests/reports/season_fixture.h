// Small seasons for the report and results tests: a temporary data directory
// with a SEASON.TXT written from an in-memory table.
#pragma once

#include <string>

#include "season/season.h"
#include "tests/support/scratch_dir.h"
#include "text/format.h"

namespace qm::testing {

// A driver with every figure set and no two alike, for the tests that follow
// one row through every view (it fits a season of 4 races and 800 laps).
inline const SeasonRow kOneDriverOfEveryFigure{.driver_name = "Jo Example",
                                               .starts = 4,
                                               .start_sum = 10,
                                               .poles = 1,
                                               .wins = 1,
                                               .top5s = 3,
                                               .top10s = 4,
                                               .best_start = 1,
                                               .worst_start = 5,
                                               .finish_sum = 22,
                                               .best_finish = 2,
                                               .worst_finish = 9,
                                               .dnfs = 1,
                                               .points = 600,
                                               .bonus_points = 15,
                                               .laps_run = 500,
                                               .laps_led = 120};

class DataDir : public ScratchDir {
 public:
  // Writes SEASON.TXT as the season accumulation does.
  void WriteSeason(const SeasonTable& table) const { Write("SEASON.TXT", SeasonText(table)); }

  static std::string SeasonText(const SeasonTable& table) {
    std::string text;
    auto number = [&](int n) { text += NumberText(n) + "\r\n"; };
    number(table.total_races);
    number(table.total_laps);
    for (const SeasonRow& r : table.rows) {
      text += r.driver_name + "\r\n";
      for (int n : {r.starts, r.start_sum, r.poles, r.wins, r.top5s, r.top10s, r.best_start,
                    r.worst_start, r.finish_sum, r.best_finish, r.worst_finish, r.dnfs, r.points,
                    r.bonus_points, r.laps_run, r.laps_led}) {
        number(n);
      }
    }
    return text;
  }
};

}  // namespace qm::testing
