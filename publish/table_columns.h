// The tables that standings.csv, results.csv and teams.csv hold and the
// spreadsheet repeats: their header and their cells, one definition for both formats.
#pragma once

#include <string>
#include <vector>

#include "publish/season_model.h"

namespace qm {

struct Cell {
  enum class Kind { kEmpty, kText, kUtf8Text, kInteger, kDecimal };
  Kind kind = Kind::kEmpty;
  // kText: bytes of a standings file; kUtf8Text: a name as the rules write
  // it; kDecimal: "12.50"
  std::string text;
  long number = 0;  // kInteger

  static Cell Text(std::string text) { return {Kind::kText, std::move(text), 0}; }
  static Cell Utf8Text(std::string text) { return {Kind::kUtf8Text, std::move(text), 0}; }
  static Cell Integer(long number) { return {Kind::kInteger, {}, number}; }
  static Cell Decimal(std::string text) { return {Kind::kDecimal, std::move(text), 0}; }
};

// The text of a kText or kUtf8Text cell in UTF-8.
std::string Utf8Of(const Cell& cell);

struct CellTable {
  std::vector<std::string> header;
  std::vector<std::vector<Cell>> rows;
};

// One row per driver in the order of the Points view, with the adjustment,
// team and class under a league's rules, then one column per race with the
// driver's race points plus bonus (empty without a row in it; in parentheses
// for a dropped race).
CellTable StandingsTable(const SeasonModel& model);
// One row per race row, in race order and then in file order; under a
// league's rules `counted` is false for a race its driver drops.
CellTable ResultsTable(const SeasonModel& model);
// One row per team, in the order of the team standings; the drivers in the
// order of the standings, joined by "; ".
CellTable TeamsTable(const SeasonModel& model);

}  // namespace qm
