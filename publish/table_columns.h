// The tables that standings.csv, results.csv and teams.csv hold and the
// spreadsheet repeats: their columns and their cells, one definition for both
// formats, each table built once per model by the first export to ask.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "publish/season_model.h"

namespace qm {

// One cell, small: a table holds hundreds of thousands.
class Cell {
 public:
  enum class Kind : uint8_t { kEmpty, kText, kUtf8Text, kInteger, kDecimal };

  Cell() = default;
  static Cell Text(std::string_view text) { return {Kind::kText, text}; }
  static Cell Utf8Text(std::string_view text) { return {Kind::kUtf8Text, text}; }
  static Cell Decimal(std::string_view text) { return {Kind::kDecimal, text}; }
  static Cell Integer(long number, bool dropped = false) {
    Cell cell;
    cell.kind_ = Kind::kInteger;
    cell.dropped_ = dropped;
    cell.number_ = number;
    return cell;
  }

  Kind kind() const { return kind_; }
  // kText: bytes of a standings file; kUtf8Text: a name as the rules write
  // it; kDecimal: "12.50". The text lives in the model or in the table.
  std::string_view text() const {
    return IsText() ? std::string_view(text_, size_) : std::string_view();
  }
  long number() const { return kind_ == Kind::kInteger ? number_ : 0; }
  // A race score the driver's season leaves out.
  bool dropped() const { return dropped_; }

 private:
  Cell(Kind kind, std::string_view text)
      : kind_(kind), size_(static_cast<uint32_t>(text.size())), text_(text.data()) {}
  bool IsText() const { return kind_ != Kind::kEmpty && kind_ != Kind::kInteger; }

  Kind kind_ = Kind::kEmpty;
  bool dropped_ = false;
  uint32_t size_ = 0;  // of the text
  union {
    const char* text_ = nullptr;
    long number_;
  };
};

// The text of a kText or kUtf8Text cell in UTF-8: the cell's own bytes when
// they need no decoding, else decoded into `scratch`.
std::string_view Utf8Of(const Cell& cell, std::string& scratch);

// A column: its name in the CSV, for programs, and its caption in the
// spreadsheet, for people ("bonus_points", "Bonus points").
struct Column {
  std::string name;
  std::string caption;
};

struct CellTable {
  std::vector<Column> columns;
  std::vector<Cell> cells;        // row after row, columns.size() each
  std::deque<std::string> texts;  // the texts made for the table, which cells view

  CellTable() = default;
  CellTable(const CellTable&) = delete;  // its cells view its texts
  CellTable& operator=(const CellTable&) = delete;
  CellTable(CellTable&&) = default;  // a deque's elements stay where they are
  CellTable& operator=(CellTable&&) = default;

  size_t RowCount() const { return columns.empty() ? 0 : cells.size() / columns.size(); }
  std::span<const Cell> Row(size_t row) const {
    return std::span<const Cell>(cells).subspan(row * columns.size(), columns.size());
  }
};

// One row per driver in the order of the Points view, with the adjustment,
// team and class under a league's rules, then one column per race with the
// driver's race points plus bonus (empty without a row in it; `dropped` for
// a race the driver drops).
const CellTable& StandingsTable(const SeasonModel& model);
// One row per race row, in race order and then in the order scored; under a
// league's rules `counted` is false for a race its driver drops. Where a race
// was re-classified, `file_finish` holds the position its file gave; where
// the rules award a fastest lap, `fastest_lap` marks the row that set it.
const CellTable& ResultsTable(const SeasonModel& model);
// One row per team, in the order of the team standings; the drivers in the
// order of the standings, joined by "; ". When the teams score race by race,
// then one column per race with the team's counted score.
const CellTable& TeamsTable(const SeasonModel& model);
// One row per penalty, in race order and then in the order applied (written
// when a race has penalties: SeasonModel::Stewarded).
const CellTable& PenaltiesTable(const SeasonModel& model);
// Under class-position scoring (HasClassesTable): one row per place of each
// class, the classes in name order, then one column per race with the
// driver's class score (empty without a car of the class in it).
const CellTable& ClassesTable(const SeasonModel& model);
bool HasClassesTable(const SeasonModel& model);

}  // namespace qm
