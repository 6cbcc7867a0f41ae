// Generated seasons for the benchmarks: standings files R1.STN .. R<races>.STN
// of `races` races of `cars` cars each, drawn from a field of `drivers`
// drivers (every race holds `cars` distinct ones, so `cars` <= `drivers`),
// laps kept short enough for the season's totals to stay within 16 bits.
//
//   qm::bench::WriteSeason(folder, 500, 43, 500);     // into a folder of yours
//
//   const qm::bench::GeneratedSeason season(500, 43, 500);
//   season.dir();          // a scratch folder of its own, removed with it
//   season.FreshCopy();    // a new scratch folder holding the same files
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/gcc12_restrict.h"

namespace qm::bench {

// One car line in the columns of a standings file.
inline std::string CarLine(int finish, int start, int car, const std::string& name, int laps_run,
                           int laps_led, int winnings, const char* status) {
  char line[160];
  std::snprintf(line, sizeof line, "%2d  %2d #%-4d %-24s %6d%5d   $%-10d %s\r\n", finish, start,
                car, name.c_str(), laps_run, laps_led, winnings, status);
  return line;
}

QM_FALSE_RESTRICT_BEGIN  // "literal" + std::string at -O3
// The bytes of race `race` (from 1) of `cars` cars drawn from `drivers`.
inline std::string StandingsFile(int race, int cars, int drivers, int laps) {
  std::string bytes = "      Generated Speedway " + std::to_string(race) + "\r\n" +
                      "      Race Results\r\n\r\n" +
                      "Fin Str      Driver                    Laps  Led    Winnings     Status\r\n";
  for (int car = 0; car < cars; ++car) {
    const int driver = (race * cars + car) % drivers;  // `cars` distinct per race
    const int start = (car * 7 + race) % cars + 1;
    // The first three share the lead.
    const int led = car == 0   ? laps / 2
                    : car == 1 ? laps / 3
                    : car == 2 ? laps - laps / 2 - laps / 3
                               : 0;
    const bool running = car % 9 != 8;
    bytes += CarLine(car + 1, start, driver + 1, "Driver Number " + std::to_string(driver + 1),
                     running ? laps - car / 5 : laps / 2, led, 100000 - car * 1000,
                     running ? "Running" : "Engine");
  }
  return bytes;
}
QM_FALSE_RESTRICT_END

// A new empty folder under the system's temporary folder.
inline std::filesystem::path MakeScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// The name of race `race` (from 1) as the selection shows it: R<race>.
inline std::string RaceName(int race) { return "R" + std::to_string(race); }

// Writes the standings files R1.STN .. R<races>.STN of one season into the
// existing `folder`; returns the number of bytes written.
inline size_t WriteSeason(const std::filesystem::path& folder, int races, int cars, int drivers) {
  if (races < 1 || cars < 1 || cars > drivers) std::abort();
  const int laps = std::min(200, 32000 / races);  // the winners' laps fit 16 bits
  size_t written = 0;
  for (int race = 1; race <= races; ++race) {
    const std::string bytes = StandingsFile(race, cars, drivers, laps);
    std::ofstream out(folder / (RaceName(race) + ".STN"), std::ios::binary);
    if (!(out << bytes) || !out.flush()) std::abort();
    written += bytes.size();
  }
  return written;
}

// The standings files of one season in a scratch folder of their own.
class GeneratedSeason {
 public:
  GeneratedSeason(int races, int cars, int drivers)
      : dir_(MakeScratchFolder()), input_bytes_(WriteSeason(dir_, races, cars, drivers)) {
    for (int race = 1; race <= races; ++race) chosen_.push_back(RaceName(race));
  }
  ~GeneratedSeason() { std::filesystem::remove_all(dir_); }
  GeneratedSeason(const GeneratedSeason&) = delete;
  GeneratedSeason& operator=(const GeneratedSeason&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  // The races' names as the selection shows them (R1 .. R<races>), in order.
  const std::vector<std::string>& chosen() const { return chosen_; }
  size_t input_bytes() const { return input_bytes_; }

  // A fresh copy of the season's folder, as a user's folder before a run;
  // the caller removes it.
  std::filesystem::path FreshCopy() const {
    const std::filesystem::path copy = MakeScratchFolder();
    std::filesystem::copy(dir_, copy);
    return copy;
  }

 private:
  std::filesystem::path dir_;
  size_t input_bytes_;
  std::vector<std::string> chosen_;
};

}  // namespace qm::bench
