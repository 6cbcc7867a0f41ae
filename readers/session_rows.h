// What the readers of the sims' files share once a file's rows are read:
// who counts as a car, who led which lap, and the session's time stamp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "season/season.h"

namespace qm {

class JsonValue;
struct ResultSession;

// The cars of a session from the file's rows in finishing order: a row with
// an empty name is an empty slot and a driver id seen before is the same car
// reconnected (the better-placed row stays). Numbers the rest 1..n.
std::vector<RaceRow> KeepCars(std::vector<RaceRow> rows);

// The session's cars (KeepCars) from the file's rows in finishing order; a
// qualifying session keeps only the cars with a time, whose order is the
// grid. Fails at `list` when more than kMaxResultCars remain.
void SetSessionCars(ResultSession& session, std::vector<RaceRow> rows, const JsonValue& list);

// Rows whose finish_pos holds the position the file gives, put in that
// order; rows without one (0) come last, as listed.
void SortByFilePosition(std::vector<RaceRow>& rows);

// Laps led when lap n goes to the car that completed its n-th lap first:
// `completions[car]` holds, in order, when each of the car's laps ended (any
// clock that only grows). Ties go to the car listed first.
std::vector<int> LapsLedByFirstToComplete(const std::vector<std::vector<int64_t>>& completions);

// "YYYY-MM-DDTHH:MM:SS" of a Unix time in UTC; "" outside the years 1-9999.
std::string StampOfUnixTime(int64_t seconds);

// The session's start as a file name gives it: "2019_3_2_21_36_RACE"
// (year, month, day, hour, minute) or "191003_235558_R" (YYMMDD_HHMMSS);
// "" when the name has neither.
std::string StampOfFileName(std::string_view file_name);

// The start of an ISO 8601 time as the file writes it ("2021-05-01T20:15:09.5Z"),
// cut to "YYYY-MM-DDTHH:MM:SS" or "YYYY-MM-DDTHH:MM"; "" when it is not one.
std::string StampOfIsoText(std::string_view text);

}  // namespace qm
