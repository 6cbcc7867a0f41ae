#include "season/standings.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/run_error.h"
#include "text/code_page.h"
#include "text/textfile.h"

namespace qm {
namespace {

// Bytes that a numeric field skips wherever they stand.
bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Beyond these every value is an overflow or reads as 0 anyway; saturating
// here keeps the arithmetic bounded for fields of any length.
constexpr int64_t kExponentLimit = 1'000'000'000;
constexpr int64_t kRadixLimit = int64_t{1} << 20;

// The value of a digit in `base`, or -1.
int RadixDigit(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9')
    value = c - '0';
  else if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  return value < base ? value : -1;
}

}  // namespace

int16_t Fit16(int value, std::string_view what, std::string_view driver,
              std::string_view race_file) {
  if (value >= INT16_MIN && value <= INT16_MAX) return static_cast<int16_t>(value);
  std::string detail = driver.empty() ? std::string() : std::string(driver) + ": ";
  detail += std::string(what) + " " + std::to_string(value) + " passes -32768..32767";
  if (!race_file.empty()) detail += " in " + std::string(race_file);
  throw RunError(kOverflow, detail);
}

FieldNumber FieldNumber::Read(std::string_view field) {
  FieldNumber number;
  size_t pos = 0;
  auto skip = [&] {
    while (pos < field.size() && IsSkipped(field[pos])) ++pos;
  };
  auto at = [&](auto predicate) { return pos < field.size() && predicate(field[pos]); };
  auto is_sign = [](char c) { return c == '+' || c == '-'; };

  skip();
  if (at([](char c) { return c == '&'; })) {
    // Another base; from here on nothing is skipped.
    ++pos;
    int base = 0;
    if (at([](char c) { return c == 'H' || c == 'h'; })) {
      base = 16;
      ++pos;
    } else if (at([](char c) { return c == 'O' || c == 'o'; })) {
      base = 8;
      ++pos;
    } else if (at(IsDecimalDigit)) {
      base = 8;
    }
    int64_t value = 0;
    for (; base != 0 && pos < field.size() && RadixDigit(field[pos], base) >= 0; ++pos) {
      value = std::min(value * base + RadixDigit(field[pos], base), kRadixLimit);
    }
    if (value != 0) {
      number.digits_ = std::to_string(value);
      number.exponent_ = static_cast<int64_t>(number.digits_.size());
    }
    return number;
  }

  if (at(is_sign)) number.negative_ = field[pos++] == '-';
  bool seen_point = false;
  for (;; ++pos) {
    skip();
    if (at(IsDecimalDigit)) {
      const char digit = field[pos];
      if (number.digits_.empty() && digit == '0') {
        if (seen_point) --number.exponent_;  // a zero right after the point
        continue;
      }
      if (number.digits_.size() < kKeptDigits)
        number.digits_.push_back(digit);
      else if (digit != '0')
        number.nonzero_beyond_ = true;
      if (!seen_point) ++number.exponent_;
    } else if (!seen_point && at([](char c) { return c == '.'; })) {
      seen_point = true;
    } else {
      break;
    }
  }

  if (at([](char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; })) {
    ++pos;
    skip();
    bool exponent_negative = false;
    if (at(is_sign)) exponent_negative = field[pos++] == '-';
    int64_t exponent = 0;
    for (skip(); at(IsDecimalDigit); ++pos, skip()) {
      exponent = std::min(exponent * 10 + (field[pos] - '0'), kExponentLimit);
    }
    number.exponent_ += exponent_negative ? -exponent : exponent;
  }
  return number;
}

bool FieldNumber::Positive() const { return !negative_ && !digits_.empty(); }

namespace {

// "laps run 40000 is outside -32768..32767", from the field as it stands.
[[noreturn]] void ThrowOutOfRange(std::string_view what, std::string_view field) {
  std::string detail;
  if (!what.empty()) {
    const size_t first = field.find_first_not_of(" \t\r\n");
    const size_t last = field.find_last_not_of(" \t\r\n");
    detail = std::string(what) + " " +
             std::string(first == std::string_view::npos ? std::string_view{}
                                                         : field.substr(first, last - first + 1)) +
             " is outside -32768..32767";
  }
  throw RunError(kOverflow, detail);
}

}  // namespace

int16_t FieldNumber::Rounded(std::string_view what, std::string_view field) const {
  const std::optional<int16_t> value = RoundedInRange();
  if (!value) ThrowOutOfRange(what, field);
  return *value;
}

std::optional<int16_t> FieldNumber::RoundedInRange() const {
  if (digits_.empty() || exponent_ < 0) return 0;  // below 0.1 in magnitude
  if (exponent_ > 5) return std::nullopt;          // 100000 or more
  const auto digit_at = [&](size_t i) { return i < digits_.size() ? digits_[i] - '0' : 0; };
  const size_t int_digits = static_cast<size_t>(exponent_);
  int32_t magnitude = 0;
  for (size_t i = 0; i < int_digits; ++i) magnitude = magnitude * 10 + digit_at(i);
  const int first_fraction = digit_at(int_digits);
  bool more_fraction = nonzero_beyond_;
  for (size_t i = int_digits + 1; i < digits_.size(); ++i) more_fraction |= digits_[i] != '0';
  const bool exact_half = first_fraction == 5 && !more_fraction;
  if (first_fraction > 5 || (first_fraction == 5 && more_fraction) ||
      (exact_half && magnitude % 2 == 1)) {
    ++magnitude;
  }
  const int32_t value = negative_ ? -magnitude : magnitude;
  if (value < INT16_MIN || value > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(value);
}

namespace {
// The value of a field of blanks and at most five significant digits, the
// form of nearly every field, as FieldNumber::Read reads it; nothing for a
// field of any other form, which FieldNumber reads.
std::optional<int> PlainFieldValue(std::string_view field) {
  int value = 0;
  int digits = 0;
  for (const char c : field) {
    if (IsDecimalDigit(c)) {
      value = value * 10 + (c - '0');
      if (value != 0 && ++digits > 5) return std::nullopt;
    } else if (!IsSkipped(c)) {
      return std::nullopt;
    }
  }
  return value;
}

// The plain value of a field when it is in range.
std::optional<int16_t> PlainValueInRange(std::string_view field) {
  const std::optional<int> value = PlainFieldValue(field);
  if (!value || *value > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(*value);
}
}  // namespace

int16_t FieldValue(std::string_view field) {
  if (const std::optional<int16_t> plain = PlainValueInRange(field)) return *plain;
  return FieldNumber::Read(field).Rounded();
}

namespace {
// The value of a named field; with a place, its name and place are in the
// detail of an error (made only then: most fields are in range).
int16_t NamedFieldValue(std::string_view field, std::string_view where, std::string_view name) {
  if (const std::optional<int16_t> plain = PlainValueInRange(field)) return *plain;
  const FieldNumber number = FieldNumber::Read(field);
  if (where.empty()) return number.Rounded();
  if (const std::optional<int16_t> value = number.RoundedInRange()) return *value;
  return number.Rounded(std::string(where) + ": " + std::string(name), field);
}

// "WEEK03.STN line 17", or nothing when the file is not named.
std::string LinePlace(std::string_view source, int line_number) {
  if (source.empty()) return {};
  return std::string(source) + " line " + std::to_string(line_number);
}
}  // namespace

std::string_view Columns(std::string_view line, size_t first, size_t last) {
  if (line.size() < first) return {};
  return line.substr(first - 1, std::min(last, line.size()) - (first - 1));
}

std::string_view ColumnsFrom(std::string_view line, size_t first) {
  return Columns(line, first, line.size());
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view TrimLeadingBlanks(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

namespace {
// The columns of a driver line.
std::string_view FinishField(std::string_view line) { return Columns(line, 1, 2); }
std::string_view StartField(std::string_view line) { return Columns(line, 5, 6); }
std::string_view NameField(std::string_view line) {
  return TrimTrailingBlanks(Columns(line, 14, 37));
}
std::string_view LapsRunField(std::string_view line) { return Columns(line, 39, 44); }
std::string_view LapsLedField(std::string_view line) { return Columns(line, 45, 49); }
std::string_view StatusField(std::string_view line) {
  return TrimLeadingBlanks(ColumnsFrom(line, 65));
}

// The name and status of a row as the season holds them, in UTF-8: those of
// a line saved in UTF-8 taken from its characters, composed; those of a line
// in code page 437 decoded byte by byte, so that each comes back to the
// file's own bytes.
void TakeTextFields(RaceRow& row, std::string_view line, bool saved_in_utf8) {
  if (saved_in_utf8) {
    row.driver_name = ComposedText(TrimTrailingBlanks(Utf8Columns(line, 14, 37)));
    row.status = ComposedText(TrimLeadingBlanks(Utf8Columns(line, 65)));
  } else {
    // ASCII reads the same either way.
    if (!IsAscii(row.driver_name)) row.driver_name = CodePage437ToUtf8(row.driver_name);
    if (!IsAscii(row.status)) row.status = CodePage437ToUtf8(row.status);
  }
}
}  // namespace

bool HasStandingsHeading(std::string bytes, std::string_view source) {
  TextReader reader(std::move(bytes));
  std::string_view line;
  for (int i = 1; i <= 4; ++i) {
    if (reader.AtEnd() && !source.empty()) {
      throw RunError(kInputPastEnd, std::string(source) + " line " + std::to_string(i) +
                                        ": the file ends before the standings heading");
    }
    line = reader.ReadLine();
  }
  return line.find(kStandingsHeading) != std::string_view::npos;
}

bool IsDriverLine(std::string_view line) {
  const std::string_view finish = FinishField(line);
  const std::optional<int> plain = PlainFieldValue(finish);
  const bool positive = plain ? *plain > 0 : FieldNumber::Read(finish).Positive();
  return positive && !NameField(line).empty();
}

const PointsRules& FixedPointsRules() {
  static const PointsRules kFixed;
  return kFixed;
}

int16_t RacePointsFor(int finish_pos, const PointsRules& points) {
  if (finish_pos < 1 || finish_pos > static_cast<int>(points.positions.size())) {
    return points.other_positions;
  }
  return points.positions[finish_pos - 1];
}

RaceRow ReadDriverLine(std::string_view line, std::string_view where) {
  RaceRow row;
  row.finish_pos = NamedFieldValue(FinishField(line), where, "finishing position");
  row.race_points = RacePointsFor(row.finish_pos);
  row.start_pos = NamedFieldValue(StartField(line), where, "starting position");
  row.driver_name = NameField(line);
  row.laps_run = NamedFieldValue(LapsRunField(line), where, "laps run");
  row.laps_led = NamedFieldValue(LapsLedField(line), where, "laps led");
  row.status = StatusField(line);
  return row;
}

std::vector<RaceRow> ReadRaceRows(std::string bytes, std::string_view source) {
  std::vector<RaceRow> rows;
  // Room for a driver line of every 64 bytes, about the length of one.
  rows.reserve(std::min<size_t>(kMaxRows, bytes.size() / 64 + 1));
  TextReader reader(std::move(bytes));
  for (int line_number = 1; !reader.AtEnd(); ++line_number) {
    const std::string_view read = reader.ReadLine();
    // A line saved in UTF-8 has its columns counted in characters.
    const std::optional<std::string> converted = Utf8ToCodePage437(read);
    const std::string_view line = converted ? *converted : read;
    if (!IsDriverLine(line)) continue;
    if (rows.size() == kMaxRows) {
      throw RunError(kOverflow, source.empty() ? "more driver lines than rows"
                                               : LinePlace(source, line_number) + ": more than " +
                                                     std::to_string(kMaxRows) + " driver lines");
    }
    rows.push_back(ReadDriverLine(line, LinePlace(source, line_number)));
    TakeTextFields(rows.back(), read, converted.has_value());
  }
  return rows;
}

std::optional<size_t> FastestLapRow(const std::vector<RaceRow>& rows) {
  std::optional<size_t> fastest;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].best_lap_ms <= 0) continue;
    if (!fastest || rows[i].best_lap_ms < rows[*fastest].best_lap_ms) fastest = i;
  }
  return fastest;
}

namespace {

// The fastest lap's bonus, to its row when that row is in the top places.
template <class Give>
void GiveFastestLap(std::vector<RaceRow>& rows, const PointsRules& points, const Give& give) {
  if (points.fastest_lap == 0) return;
  const std::optional<size_t> fastest = FastestLapRow(rows);
  if (fastest && EarnsFastestLap(rows[*fastest], points)) give(rows[*fastest], points.fastest_lap);
}

}  // namespace

bool EarnsFastestLap(const RaceRow& row, const PointsRules& points) {
  return row.classification == Classification::kClassified &&
         (points.fastest_lap_top == 0 ||
          (row.finish_pos >= 1 && row.finish_pos <= points.fastest_lap_top));
}

int16_t ApplyBonus(std::vector<RaceRow>& rows, const PointsRules& points, std::string_view source) {
  int awarded = 0;
  // A bonus of a row that is not classified is lost: no other row has it.
  const auto give = [&](RaceRow& row, int bonus) {
    if (row.classification != Classification::kClassified) return;
    row.race_bonus = Fit16(row.race_bonus + bonus, "race bonus", row.driver_name, source);
    awarded += bonus;
  };
  for (RaceRow& row : rows) {
    if (row.laps_led > 0) give(row, points.led_a_lap);
  }
  // The first of the rows with the most laps led; row 1 when nobody led.
  size_t best = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].laps_led > rows[best].laps_led) best = i;
  }
  if (rows.empty()) {
    awarded += points.led_most_laps;  // also for a race without rows, whose row 1 is empty
  } else {
    give(rows[best], points.led_most_laps);
  }
  for (RaceRow& row : rows) {
    if (row.start_pos == 1) give(row, points.pole);
  }
  GiveFastestLap(rows, points, give);
  return Fit16(awarded, "bonus awarded", {}, source);
}

namespace {

// The race points of a row before the multiplier: by its position when it is
// classified, per_start alone when it is not, nothing when disqualified.
int RowPoints(const RaceRow& row, const PointsRules& points) {
  switch (row.classification) {
    case Classification::kNotClassified:
      return points.per_start;
    case Classification::kDisqualified:
      return 0;
    case Classification::kClassified:
      break;
  }
  return RacePointsFor(row.finish_pos, points) + points.per_start;
}

}  // namespace

int16_t ScoreRace(std::vector<RaceRow>& rows, const PointsRules& points, int multiplier,
                  std::string_view source) {
  for (RaceRow& row : rows) {
    row.race_points =
        Fit16(RowPoints(row, points) * multiplier, "race points", row.driver_name, source);
    row.race_bonus = 0;
  }
  const int awarded = ApplyBonus(rows, points, source) * multiplier;
  for (RaceRow& row : rows) {
    row.race_bonus = Fit16(row.race_bonus * multiplier, "race bonus", row.driver_name, source);
  }
  return Fit16(awarded, "bonus awarded", {}, source);
}

}  // namespace qm
