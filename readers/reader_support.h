// What the readers of the sims' files share: the checks that keep a file's
// numbers inside the season's 16 bits, the ranking of a session's rows into
// finishing order, time stamps, times and text numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/result_file.h"
#include "season/season.h"

namespace qm {

// `where` is the place in the file ("offset 4120", "line 7") and `field` the
// field's path there ("Race.Driver[3].Laps"); either may be empty.
[[noreturn]] void ThrowBadField(std::string_view where, std::string_view field,
                                std::string_view problem);

// A count or position the season keeps in 16 bits: `low` up to 32767, else
// BadResultFile ("... is out of range").
int16_t CheckedInt16(int64_t value, int64_t low, std::string_view where, std::string_view field);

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
// is out of its range.
std::string FormatStarted(int year, int month, int day, int hour, int minute, int second);
// The leading "YYYY-MM-DD[T ]HH:MM[:SS]" of a text ("2022-01-10T07:00:00Z",
// "2019/08/06 22:10:56"), as FormatStarted gives it; empty when it has none.
std::string StartedFromText(std::string_view text);
// Seconds since 1970 (UTC) as FormatStarted gives it; empty when negative
// or past the year 9999.
std::string StartedFromUnixSeconds(int64_t seconds);

// One row of a session before ranking: the file's own order key (a
// position, a finishing index) and the row.
struct RankedRow {
  int64_t order = 0;
  RaceRow row;
};

// The cars of a session in finishing order: rows with an empty name are
// empty slots and go; a driver id listed twice keeps its better-placed row;
// the rest are ranked by `order` (ties in file order) and numbered 1..n.
// More than kMaxResultCars cars is BadResultFile naming `session`.
std::vector<RaceRow> RankCars(std::vector<RankedRow> rows, std::string_view session);

}  // namespace qm
