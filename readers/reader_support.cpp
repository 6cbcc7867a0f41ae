/*
 * Turns the raw values of result files into checked numbers, time stamps and ranked rows. Text is
 * parsed strictly, and a failure comes back as nullopt, -1 or an empty string, so the caller
 * decides whether it matters; numbers out of range and oversized sessions can instead end in
 * BadResultFile. The readers of stamps all finish in FormatStarted, which gives them one form
 * whose text order is also time order. Rows come in as RankedRow with an order key, and both
 * RankCars overloads pass them to RankedCars, differing only in how they word the error.
 */
#include "readers/reader_support.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "readers/json_document.h"

namespace qm {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Every number of a file passes here; a plain loop costs a fraction of
// find_first_not_of's.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Reads the digits at `pos` as a number of at most `max_digits` digits.
std::optional<int> DigitsAt(std::string_view text, size_t& pos, size_t max_digits) {
  int value = 0;
  size_t used = 0;
  // Stops after max_digits even if more digits follow; the caller's next separator check then
  // rejects the longer number. `pos` moves only past digits that were read.
  while (pos < text.size() && used < max_digits && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++used;
  }
  if (used == 0) return std::nullopt;
  return value;
}

// Steps over one character if it is among `separators`. On a mismatch `pos` stays put, which lets
// a caller try an optional part.
bool SeparatorAt(std::string_view text, size_t& pos, std::string_view separators) {
  if (pos >= text.size() || separators.find(text[pos]) == std::string_view::npos) return false;
  ++pos;
  return true;
}

// The numbers of a name's leading "N_N_..." part, each with its digit count.
std::vector<std::pair<int, size_t>> LeadingNumbers(std::string_view name) {
  std::vector<std::pair<int, size_t>> numbers;
  size_t pos = 0;
  while (pos < name.size() && numbers.size() < 6) {
    size_t digits = 0;
    int value = 0;
    // Seven digits always fit an int, and are one more than the longest form needs, so a run of
    // seven is not mistaken for YYMMDD. "191003_235558_R" gives (191003, 6) and (235558, 6), then
    // stops at the R.
    while (pos < name.size() && digits < 7 && name[pos] >= '0' && name[pos] <= '9') {
      value = value * 10 + (name[pos++] - '0');
      ++digits;
    }
    if (digits == 0) break;
    numbers.emplace_back(value, digits);
    if (pos >= name.size() || name[pos] != '_') break;
    ++pos;
  }
  return numbers;
}

// RankCars up to one car beyond kMaxResultCars, where it stops.
std::vector<RaceRow> RankedCars(std::vector<RankedRow> rows, SessionKind kind) {
  // Dropped before numbering, so that empty slots and cars without a time leave no gaps in the
  // positions.
  std::erase_if(rows, [kind](const RankedRow& ranked) {
    return ranked.row.driver_name.empty() ||
           (kind == SessionKind::kQualifying && ranked.row.best_lap_ms < 0);
  });
  // The sort must be stable: rows with equal keys keep the file's order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const RankedRow& a, const RankedRow& b) { return a.order < b.order; });
  std::vector<RaceRow> cars;
  cars.reserve(rows.size());
  std::unordered_set<std::string> ids;
  for (RankedRow& ranked : rows) {
    // The rows are sorted by now, so the first one met for an id is the better placed. Rows
    // without an id cannot be matched and are all kept.
    if (!ranked.row.driver_id.empty() && !ids.insert(ranked.row.driver_id).second) continue;
    ranked.row.finish_pos = static_cast<int16_t>(cars.size() + 1);
    cars.push_back(std::move(ranked.row));
    // One car too many is enough for RankCars to see the excess, and stopping here keeps
    // finish_pos far inside 16 bits.
    if (cars.size() > static_cast<size_t>(kMaxResultCars)) break;
  }
  return cars;
}

std::string MoreThanMaxCars() { return "more than " + std::to_string(kMaxResultCars) + " cars"; }

}  // namespace

// Joins the parts as "offset 4120: Result[3].CarId is missing"; an empty place or field takes its
// colon or blank with it.
void ThrowBadField(std::string_view where, std::string_view field, std::string_view problem) {
  std::string message(where);
  if (!message.empty()) message += ": ";
  message += field;
  if (!field.empty()) message += ' ';
  message += problem;
  throw BadResultFile(message);
}

std::optional<int16_t> FitInt16(int64_t value, int64_t low) {
  if (value < low || value > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(value);
}

int16_t CheckedInt16(int64_t value, int64_t low, std::string_view where, std::string_view field) {
  const std::optional<int16_t> fit = FitInt16(value, low);
  if (!fit) ThrowBadField(where, field, OutOfRange(value));
  return *fit;
}

std::string OutOfRange(int64_t value) { return "is out of range (" + std::to_string(value) + ")"; }

std::optional<int64_t> ParseWholeNumber(std::string_view text) {
  text = Trim(text);
  // from_chars takes a minus sign but not a plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The parse has to reach the end of the text, otherwise "12abc" would pass as 12. A number too
  // large for 64 bits sets `error`.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseSeconds(std::string_view text) {
  text = Trim(text);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", hence the test for a finite value.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

int64_t ParseClockMs(std::string_view text) {
  text = Trim(text);
  double seconds = 0;
  // Each pass takes one part before a colon and scales the sum by 60. "1:01:02.3" goes from 60 to
  // (60 + 1) * 60 = 3660, and with the 2.3 left over becomes 3662300 ms. A third colon stays in
  // the text and makes ParseSeconds fail.
  for (int part = 0; part < 2; ++part) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) break;
    const std::optional<int64_t> whole = ParseWholeNumber(text.substr(0, colon));
    if (!whole || *whole < 0 || *whole > 1000000) return -1;
    seconds = (seconds + static_cast<double>(*whole)) * 60;
    text.remove_prefix(colon + 1);
  }
  const std::optional<double> rest = ParseSeconds(text);
  if (!rest || *rest < 0) return -1;
  return SecondsToMs(seconds + *rest);
}

int64_t SecondsToMs(double seconds) {
  // A year of racing is far beyond any session; the bound keeps the
  // conversion to an integer defined.
  constexpr double kLongest = 366.0 * 24 * 3600;
  // Written as !(seconds > 0) so that NaN, which compares false with everything, is refused too.
  if (!(seconds > 0) || seconds > kLongest) return -1;
  return std::llround(seconds * 1000);
}

std::string FormatStarted(int year, int month, int day, int hour, int minute, int second) {
  // The bounds keep each part within its printed width, so stamps can be compared as text. The day
  // is checked against 31 whatever the month, and a second of 60 is let through for leap seconds.
  if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second > 60) {
    return {};
  }
  char text[24];
  if (second < 0) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", year, month, day, hour, minute);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour,
                  minute, second);
  }
  return text;
}

std::string StartedFromText(std::string_view text) {
  size_t pos = 0;
  const std::optional<int> year = DigitsAt(text, pos, 4);
  // The year needs exactly four digits; the other parts may have one or two.
  if (!year || pos != 4 || !SeparatorAt(text, pos, "-/")) return {};
  const std::optional<int> month = DigitsAt(text, pos, 2);
  if (!month || !SeparatorAt(text, pos, "-/")) return {};
  const std::optional<int> day = DigitsAt(text, pos, 2);
  if (!day || !SeparatorAt(text, pos, "T ")) return {};
  const std::optional<int> hour = DigitsAt(text, pos, 2);
  if (!hour || !SeparatorAt(text, pos, ":")) return {};
  const std::optional<int> minute = DigitsAt(text, pos, 2);
  if (!minute) return {};
  std::optional<int> second;
  // Seconds are optional. Whatever follows them is ignored, so a fraction is cut off and a zone
  // offset is not applied: "2021-05-01T20:15:09.5+02:00" gives "2021-05-01T20:15:09".
  if (SeparatorAt(text, pos, ":")) second = DigitsAt(text, pos, 2);
  return FormatStarted(*year, *month, *day, *hour, *minute, second.value_or(-1));
}

std::string StartedFromUnixSeconds(int64_t seconds) {
  constexpr int64_t kYear10000 = 253402300800;
  if (seconds < 0 || seconds >= kYear10000) return {};
  using namespace std::chrono;
  const sys_seconds time{std::chrono::seconds(seconds)};
  const sys_days day = floor<days>(time);
  const year_month_day date(day);
  const hh_mm_ss clock(time - day);
  return FormatStarted(
      static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
      static_cast<int>(unsigned(date.day())), static_cast<int>(clock.hours().count()),
      static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
}

std::string StartedFromFileName(std::string_view base_name) {
  const std::vector<std::pair<int, size_t>> numbers = LeadingNumbers(base_name);
  if (numbers.size() >= 5 && numbers[0].second == 4) {
    // A sixth number of more than two digits is not taken as seconds, and the stamp then ends at
    // the minutes.
    const int second = numbers.size() == 6 && numbers[5].second <= 2 ? numbers[5].first : -1;
    return FormatStarted(numbers[0].first, numbers[1].first, numbers[2].first, numbers[3].first,
                         numbers[4].first, second);
  }
  if (numbers.size() >= 2 && numbers[0].second == 6 && numbers[1].second == 6) {
    const int date = numbers[0].first;
    const int time = numbers[1].first;
    // For 191003 and 235558 the divisions give 2019, 10, 3 and 23, 55, 58, hence
    // "2019-10-03T23:55:58".
    return FormatStarted(2000 + date / 10000, date / 100 % 100, date % 100, time / 10000,
                         time / 100 % 100, time % 100);
  }
  return {};
}

RankedRow ByFilePosition(RaceRow row) {
  // 32768 is one more than a 16-bit position can hold, so rows without a position sort behind
  // every row that has one.
  const int64_t order = row.finish_pos > 0 ? row.finish_pos : int64_t{INT16_MAX} + 1;
  return {order, std::move(row)};
}

std::vector<RaceRow> RankCars(std::vector<RankedRow> rows, SessionKind kind,
                              std::string_view session) {
  std::vector<RaceRow> cars = RankedCars(std::move(rows), kind);
  if (cars.size() > static_cast<size_t>(kMaxResultCars)) {
    throw BadResultFile(std::string(session) + ": " + MoreThanMaxCars());
  }
  return cars;
}

std::vector<RaceRow> RankCars(std::vector<RankedRow> rows, SessionKind kind,
                              const JsonValue& list) {
  std::vector<RaceRow> cars = RankedCars(std::move(rows), kind);
  if (cars.size() > static_cast<size_t>(kMaxResultCars)) {
    list.ThrowBadResultFile((list.path().empty() ? "the file" : list.path()) + " holds " +
                            MoreThanMaxCars());
  }
  return cars;
}

// Goes lap by lap until no car has completed that lap. With completions {90, 185} and {92, 180}
// the first car leads lap one and the second lap two, giving {1, 1}.
std::vector<int> LapsLedByFirstToComplete(const std::vector<std::vector<int64_t>>& completions) {
  std::vector<int> led(completions.size(), 0);
  for (size_t lap = 0;; ++lap) {
    size_t leader = completions.size();
    for (size_t car = 0; car < completions.size(); ++car) {
      if (lap >= completions[car].size()) continue;
      // The strict comparison is what leaves a tie with the car listed first.
      if (leader == completions.size() || completions[car][lap] < completions[leader][lap]) {
        leader = car;
      }
    }
    if (leader == completions.size()) return led;
    ++led[leader];
  }
}

}  // namespace qm
