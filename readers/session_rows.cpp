/*
 * Settles which rows of a session count as cars, who led its laps, and its time stamp, for readers
 * that have already gathered the raw values. SetSessionCars drops untimed qualifying rows, then
 * lets KeepCars number the rest by their order, so rows must arrive in finishing order;
 * SortByFilePosition can put them so. The three stamp functions take different sources but share
 * Stamp, which checks the ranges and gives an empty text for a bad date or time.
 */
#include "readers/session_rows.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <set>

#include "readers/json_document.h"
#include "readers/result_file.h"

namespace qm {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The numbers of a name's leading run of digit groups split by '_': "2019_3_2_21_36_RACE"
// gives 2019, 3, 2, 21, 36.
std::vector<std::string_view> DigitGroups(std::string_view name) {
  std::vector<std::string_view> groups;
  while (!name.empty() && IsDigit(name.front())) {
    size_t length = 0;
    while (length < name.size() && IsDigit(name[length])) ++length;
    groups.push_back(name.substr(0, length));
    name.remove_prefix(length);
    // A group not followed by '_' is the last: "191003_235558_R" gives two groups, ending at the
    // R.
    if (name.empty() || name.front() != '_') break;
    name.remove_prefix(1);
  }
  return groups;
}

int Number(std::string_view digits) {
  int value = 0;
  // On no digits or a number too big for int, from_chars leaves the value at 0.
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

bool Plausible(int month, int day, int hour, int minute, int second) {
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && hour <= 23 &&
         minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// A negative second means that none is known, and the text then ends at the minutes.
std::string Stamp(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1 || year > 9999 || !Plausible(month, day, hour, minute, second < 0 ? 0 : second)) {
    return "";
  }
  std::array<char, 64> text{};
  if (second < 0) {
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d", year, month, day, hour,
                  minute);
  } else {
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour,
                  minute, second);
  }
  return text.data();
}

}  // namespace

std::vector<RaceRow> KeepCars(std::vector<RaceRow> rows) {
  std::vector<RaceRow> cars;
  std::set<std::string> ids;
  for (RaceRow& row : rows) {
    // Checked before the id, so an empty slot does not claim an id that a real car further down
    // carries.
    if (row.driver_name.empty()) continue;
    // Rows without an id are all kept. Ids 7, 9, 7 give two cars, in places 1 and 2.
    if (!row.driver_id.empty() && !ids.insert(row.driver_id).second) continue;
    row.finish_pos = static_cast<int16_t>(cars.size() + 1);
    cars.push_back(std::move(row));
    // Stops at 32767 cars, the last place an int16_t can hold.
    if (cars.size() > static_cast<size_t>(INT16_MAX) - 1) break;
  }
  return cars;
}

void SetSessionCars(ResultSession& session, std::vector<RaceRow> rows, const JsonValue& list) {
  if (session.kind == SessionKind::kQualifying) {
    // Done before numbering, so the places of the timed cars have no gaps.
    std::erase_if(rows, [](const RaceRow& row) { return row.best_lap_ms < 0; });
  }
  session.rows = KeepCars(std::move(rows));
  if (session.rows.size() > static_cast<size_t>(kMaxResultCars)) {
    list.Fail((list.path().empty() ? "the file" : list.path()) + " holds more than " +
              std::to_string(kMaxResultCars) + " cars");
  }
}

void SortByFilePosition(std::vector<RaceRow>& rows) {
  const auto key = [](const RaceRow& row) {
    // 32768 is above any int16_t, so rows without a position sort behind the rest, and the stable
    // sort keeps them as listed.
    return row.finish_pos > 0 ? row.finish_pos : INT16_MAX + 1;
  };
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const RaceRow& a, const RaceRow& b) { return key(a) < key(b); });
}

std::vector<int> LapsLedByFirstToComplete(const std::vector<std::vector<int64_t>>& completions) {
  std::vector<int> led(completions.size(), 0);
  // Ends at the first lap that no car completed. Ends {100, 200, 290} and {110, 195} give laps to
  // cars 0, 1 and 0, so the result is {2, 1}.
  for (size_t lap = 0;; ++lap) {
    size_t leader = completions.size();
    for (size_t car = 0; car < completions.size(); ++car) {
      if (lap >= completions[car].size()) continue;
      if (leader == completions.size() || completions[car][lap] < completions[leader][lap]) {
        leader = car;
      }
    }
    if (leader == completions.size()) return led;
    ++led[leader];
  }
}

std::string StampOfUnixTime(int64_t seconds) {
  // Years 1..9999 lie between these.
  if (seconds < -62135596800 || seconds > 253402300799) return "";
  const auto time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  if (gmtime_r(&time, &parts) == nullptr) return "";
  // tm counts years from 1900 and months from 0. Time 0 gives "1970-01-01T00:00:00".
  return Stamp(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
               parts.tm_sec);
}

std::string StampOfFileName(std::string_view file_name) {
  const std::vector<std::string_view> groups = DigitGroups(file_name);
  // The sizes tell the two shapes apart: a four-digit year with at least five groups, or two
  // groups of six digits. "2019_3_2_21_36_RACE" gives "2019-03-02T21:36", its missing sixth group
  // passed on as -1.
  if (groups.size() >= 5 && groups[0].size() == 4) {
    return Stamp(Number(groups[0]), Number(groups[1]), Number(groups[2]), Number(groups[3]),
                 Number(groups[4]), groups.size() >= 6 ? Number(groups[5]) : -1);
  }
  if (groups.size() >= 2 && groups[0].size() == 6 && groups[1].size() == 6) {
    const std::string_view date = groups[0], time = groups[1];
    // Two-digit years are taken as 2000 to 2099: "191003_235558_R" gives "2019-10-03T23:55:58".
    return Stamp(2000 + Number(date.substr(0, 2)), Number(date.substr(2, 2)),
                 Number(date.substr(4, 2)), Number(time.substr(0, 2)), Number(time.substr(2, 2)),
                 Number(time.substr(4, 2)));
  }
  return "";
}

std::string StampOfIsoText(std::string_view text) {
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
  size_t matched = 0;
  // Counts how many leading characters fit the shape, where 'd' is any digit; a blank may stand
  // for the T at index 10.
  while (matched < kShape.size() && matched < text.size() &&
         (kShape[matched] == 'd'
              ? IsDigit(text[matched])
              : text[matched] == kShape[matched] || (matched == 10 && text[matched] == ' '))) {
    ++matched;
  }
  // 16 characters reach the end of the minutes. Seconds are used when all 19 fit; fractions and a
  // zone after them are ignored, so the time stays as written.
  if (matched < 16) return "";
  const auto field = [&](size_t at, size_t length) { return Number(text.substr(at, length)); };
  return Stamp(field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2),
               matched == kShape.size() ? field(17, 2) : -1);
}

}  // namespace qm
