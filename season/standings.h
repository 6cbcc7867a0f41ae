// Reading standings files: the driver-line test, the fixed columns of a driver
// line and the numeric fields, and the reading of a whole file into race rows.
// Nothing here touches the disk, so every rule can be tried on plain bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "season/rules.h"
#include "season/season.h"

namespace qm {

// The line-4 heading that marks a standings file.
constexpr std::string_view kStandingsHeading = "Str      Driver";

// A numeric field as read, before rounding. Decimal fields are kept exactly
// (significant digits and a power of ten), so the sign test and the rounding
// see the true value whatever the number of digits or the size of the exponent.
class FieldNumber {
 public:
  // Reads a field: blanks, tabs, CR and LF are skipped anywhere; an optional
  // sign, digits with an optional point, an optional exponent (E or D, either
  // case); "&H" hexadecimal, "&O" or "&" + digit octal. Reading stops at the
  // first byte that cannot continue the number; no digits reads as 0.
  static FieldNumber Read(std::string_view field);

  // True when the unrounded value is greater than 0.
  bool Positive() const;
  // The value rounded to the nearest integer, halves to the even one. Outside
  // -32768..32767: error 6, with `what` and the field in its detail.
  int16_t Rounded(std::string_view what = {}, std::string_view field = {}) const;
  // The rounded value when it is inside -32768..32767.
  std::optional<int16_t> RoundedInRange() const;

 private:
  // How many leading significant digits are kept: enough for every value
  // that is not an overflow, plus the digit that decides the rounding.
  static constexpr int kKeptDigits = 8;

  bool negative_ = false;
  // The value is 0.d1d2d3... x 10^exponent_; digits_ has no leading zero and
  // holds at most kKeptDigits digits; empty means 0.
  std::string digits_;
  bool nonzero_beyond_ = false;  // a non-zero digit after the kept ones
  int64_t exponent_ = 0;
};

// The stored value of a numeric field (FieldNumber::Read, then Rounded).
int16_t FieldValue(std::string_view field);

// The present part of columns first..last (counted from 1) of a line; empty
// when the line ends before `first`.
std::string_view Columns(std::string_view line, size_t first, size_t last);
// Columns first to the end of the line.
std::string_view ColumnsFrom(std::string_view line, size_t first);

std::string_view TrimTrailingBlanks(std::string_view text);
std::string_view TrimLeadingBlanks(std::string_view text);

// True when line 4 of a standings file holds the heading. Fewer than four
// lines: error 62. `source` names the file in the error's detail.
bool HasStandingsHeading(std::string bytes, std::string_view source = {});

// A driver line: columns 1-2 read greater than 0 before rounding, and columns
// 14-37 hold something besides trailing blanks.
bool IsDriverLine(std::string_view line);

// A figure that must fit 16 bits; beyond them: error 6 whose detail names
// the driver (when given), the figure and its value, and the standings file
// (when given): "Orrin Oakhollow: race bonus 65534 passes -32768..32767 in
// WEEK02.STN".
int16_t Fit16(int value, std::string_view what, std::string_view driver = {},
              std::string_view race_file = {});

// The points rules of the fixed table and the fixed lap-leading bonus.
const PointsRules& FixedPointsRules();

// Race points for a finishing position, before per_start: its place in the
// list, else other_positions (for the fixed rules: 0 outside 1..40).
int16_t RacePointsFor(int finish_pos, const PointsRules& points = FixedPointsRules());

// The row of one driver line, without bonus. Its fields are read in the order
// FinishPos, StartPos, LapsRun, LapsLed; a field out of range is error 6,
// whose detail starts with `where` ("WEEK03.STN line 17").
RaceRow ReadDriverLine(std::string_view line, std::string_view where = {});

// Every driver line of a standings file, in file order, as race rows without
// bonus. More than kMaxRows driver lines: error 6. `source` names the file in
// the error's detail.
std::vector<RaceRow> ReadRaceRows(std::string bytes, std::string_view source = {});

// The row of a race's lowest best lap time, the first of equal times; none
// when no row has a lap time.
std::optional<size_t> FastestLapRow(const std::vector<RaceRow>& rows);
// True when the row of the fastest lap keeps its bonus: it is classified and
// finished within fastest_lap_top (0: anywhere).
bool EarnsFastestLap(const RaceRow& row, const PointsRules& points);

// Gives the bonus: led_a_lap to every row that led a lap, led_most_laps to
// the first row with the most laps led (row 1 when nobody led), pole to every
// row that started first, fastest_lap to the row of FastestLapRow when it
// finished within fastest_lap_top. A row that is not classified keeps no
// bonus, and its bonus goes to no other row. Returns the sum given, which
// counts led_most_laps even for a race without rows. A bonus beyond 16 bits: error 6, naming
// `source` (the standings file) when given.
int16_t ApplyBonus(std::vector<RaceRow>& rows, const PointsRules& points = FixedPointsRules(),
                   std::string_view source = {});

// Scores the rows of a race: race points by position plus per_start (a row
// not classified only per_start, a disqualified one nothing), and the bonus,
// both counted `multiplier` times. Returns the bonus given, counted
// the same. A value beyond 16 bits: error 6, as for ApplyBonus.
int16_t ScoreRace(std::vector<RaceRow>& rows, const PointsRules& points, int multiplier,
                  std::string_view source = {});

}  // namespace qm
