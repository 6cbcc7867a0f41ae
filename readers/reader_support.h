// The rules every reader of the sims' files follows once it has a file's
// values: the checks that keep numbers inside the season's 16 bits, the
// reading of numbers and times, the session's time stamp in each form the
// sims write it, who counts as a car and in what order, and who led a lap.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/result_file.h"
#include "season/season.h"

namespace qm {

class JsonValue;

// `where` is the place in the file ("offset 4120", "line 7") and `field` the
// field's path there ("Race.Driver[3].Laps"); either may be empty.
[[noreturn]] void ThrowBadField(std::string_view where, std::string_view field,
                                std::string_view problem);

// A count or position the season keeps in 16 bits: `value` when it lies in
// `low`..32767, else nullopt.
std::optional<int16_t> FitInt16(int64_t value, int64_t low);
// FitInt16, or BadResultFile ("... is out of range (N)").
int16_t CheckedInt16(int64_t value, int64_t low, std::string_view where, std::string_view field);
// The problem CheckedInt16 names: "is out of range (N)".
std::string OutOfRange(int64_t value);

// A whole decimal number, blanks around allowed; nullopt for anything else.
std::optional<int64_t> ParseWholeNumber(std::string_view text);
// A decimal number of seconds ("95.123"); nullopt for anything else
// ("--.----", empty).
std::optional<double> ParseSeconds(std::string_view text);
// A lap or race time "1:02.345", "1:01:02.3" or "62.345" in milliseconds;
// -1 when the text is not such a time or is not positive.
int64_t ParseClockMs(std::string_view text);
// Seconds as milliseconds, rounded; -1 when not positive or beyond any
// race's length.
int64_t SecondsToMs(double seconds);

// "YYYY-MM-DDTHH:MM:SS" (seconds < 0: "YYYY-MM-DDTHH:MM"); empty when a part
// is out of its range or the year is outside 1970..9999.
std::string FormatStarted(int year, int month, int day, int hour, int minute, int second);
// The leading "YYYY-MM-DD[T ]HH:MM[:SS]" of a text ("2022-01-10T07:00:00Z",
// "2021-05-01T20:15:09.5+02:00", "2019/08/06 22:10:56"), as FormatStarted
// gives it; empty when it has none.
std::string StartedFromText(std::string_view text);
// Seconds since 1970 (UTC) as FormatStarted gives it; empty when negative
// or past the year 9999.
std::string StartedFromUnixSeconds(int64_t seconds);
// The time stamp a server writes into its file names: "2019_3_2_21_4_RACE"
// (year, month, day, hour, minute, and seconds when a sixth number follows)
// or "191003_235558_R" (YYMMDD_HHMMSS); empty for any other name. An
// extension after the name is ignored.
std::string StartedFromFileName(std::string_view base_name);

// One row of a session before ranking: the file's own order key (a
// position, a finishing index; rows of equal keys stay in file order) and
// the row.
struct RankedRow {
  int64_t order = 0;
  RaceRow row;
};

// A row ranked by the position the file gives it in `finish_pos`; one
// without (0) comes after those with one.
RankedRow ByFilePosition(RaceRow row);

// The cars of a session in finishing order: rows with an empty name are
// empty slots and go, and so does a qualifying row without a time (not on
// the grid); a driver id listed twice is the same car reconnected and keeps
// its better-placed row; the rest are ranked by `order` and numbered 1..n.
// More than kMaxResultCars cars is BadResultFile naming `session`
// ("RACE: more than 99 cars").
std::vector<RaceRow> RankCars(std::vector<RankedRow> rows, SessionKind kind,
                              std::string_view session);
// The same for rows read from the JSON list `list`, which the message names
// with its offset ("offset 120: Result holds more than 99 cars").
std::vector<RaceRow> RankCars(std::vector<RankedRow> rows, SessionKind kind, const JsonValue& list);

// Laps led when lap n goes to the car that completed its n-th lap first:
// `completions[car]` holds, in order, when each of the car's laps ended (any
// clock that only grows). Ties go to the car listed first.
std::vector<int> LapsLedByFirstToComplete(const std::vector<std::vector<int64_t>>& completions);

}  // namespace qm
