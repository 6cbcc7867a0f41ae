// The intermediate files of a calculation as bytes: race files (eight lines
// per row) and the season file (two totals, then seventeen lines per driver),
// and the merging of race rows into the season table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "season/season.h"
#include "text/textfile.h"

namespace qm {

// The file name of race n: "RACE" + digits + ".TXT".
std::string RaceFileName(int race);

// The race file of a race: per row its name, StartPos, FinishPos, RacePoints,
// RaceBonus, LapsRun, LapsLed and status, each ended by CR LF. No rows: empty.
std::string RaceFileText(const std::vector<RaceRow>& rows);

// Reads the rows of a race file one at a time.
class RaceFileReader {
 public:
  explicit RaceFileReader(std::string bytes) : reader_(std::move(bytes)) {}
  // Reads the next row into `row`; false when the file is used up. A file
  // that ends inside a row: error 62.
  bool ReadRow(RaceRow& row);

 private:
  TextReader reader_;
};

// Builds the season table from race rows, race after race.
class SeasonAccumulator {
 public:
  // Merges one race row: a new driver (exact name match, case and leading
  // blanks count) is added at the end, an existing one updated. Throws error
  // 6 when a statistic or TotalLaps would leave the 16-bit range, when an
  // updated driver's Points + BonusPoints pass 32766, or for a driver beyond
  // kMaxRows. The error's detail names the driver, the figure and
  // `race_file` when given.
  // With `zero_start_unknown` (a sim's race), a starting position of 0 is
  // one not known (SeasonRow::unknown_starts).
  void Add(const RaceRow& row, std::string_view race_file = {}, bool zero_start_unknown = false);
  void SetTotalRaces(int16_t total_races) { table_.total_races = total_races; }
  const SeasonTable& table() const { return table_; }

 private:
  SeasonTable table_;
  std::unordered_map<std::string, size_t> index_;  // name -> row
};

// SEASON.TXT: TotalRaces, TotalLaps, then per row the name and the sixteen
// statistics.
std::string SeasonFileText(const SeasonTable& table);
// Reads SEASON.TXT back. A file that ends inside a row: error 62; more than
// kMaxRows rows: error 6.
SeasonTable ParseSeasonFile(std::string bytes);

}  // namespace qm
