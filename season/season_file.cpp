#include "season/season_file.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/run_error.h"
#include "season/standings.h"
#include "season/statistics.h"
#include "text/code_page.h"
#include "text/format.h"
#include "text/textfile.h"

namespace qm {
namespace {

// Where a limit was passed, for the detail of its error: the driver (empty
// for a season total) and the standings file being merged. Without a file
// (the window's calculation) the detail is the short one the error line has
// always shown.
struct MergePlace {
  std::string_view driver;
  std::string_view race_file;

  [[noreturn]] void ThrowOverflow(const char* short_detail, std::string_view what) const {
    if (race_file.empty()) throw RunError(kOverflow, short_detail);
    std::string detail(driver);
    if (!detail.empty()) detail += ": ";
    detail += std::string(what) + " in " + std::string(race_file);
    throw RunError(kOverflow, detail);
  }
};

[[noreturn]] void ThrowStatisticOverflow(const MergePlace& place, std::string_view statistic) {
  place.ThrowOverflow("statistic out of range", std::string(statistic) + " passes -32768..32767");
}

// a + b as a 16-bit statistic; a result that does not fit is error 6. Small
// enough to stand inline in every step of the merge.
inline int16_t Sum16(int16_t a, int b, const MergePlace& place, std::string_view statistic) {
  const int sum = a + b;
  if (sum < INT16_MIN || sum > INT16_MAX) [[unlikely]] {
    ThrowStatisticOverflow(place, statistic);
  }
  return static_cast<int16_t>(sum);
}

// The numbers of a race row in the order of the race file, between the name
// and the status.
constexpr int16_t RaceRow::*kRaceNumbers[] = {&RaceRow::start_pos,   &RaceRow::finish_pos,
                                              &RaceRow::race_points, &RaceRow::race_bonus,
                                              &RaceRow::laps_run,    &RaceRow::laps_led};

// A text line of a working file: in code page 437 when every character has
// its byte there (so a season of such names writes what it always has), else
// UTF-8 behind a byte-order mark, which a code page 437 line cannot start
// with unless its text does; such a text is written in UTF-8 too.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

void AppendTextLine(std::string& out, std::string_view text) {
  // ASCII is its own picture, and cannot start with the mark.
  if (IsAscii(text)) {
    AppendLine(out, text);
    return;
  }
  if (FitsCodePage437(text)) {
    std::string bytes = CodePage437Picture(text);
    if (!bytes.starts_with(kUtf8Mark)) {
      AppendLine(out, bytes);
      return;
    }
  }
  AppendLine(out, std::string(kUtf8Mark) + std::string(text));
}

std::string TextOfLine(std::string_view line) {
  if (line.starts_with(kUtf8Mark)) return std::string(line.substr(kUtf8Mark.size()));
  return CodePage437ToUtf8(line);
}

// The largest Points + BonusPoints a driver may have.
constexpr int kPointsLimit = 32766;

}  // namespace

std::string RaceFileName(int race) { return "RACE" + DigitsText(race) + ".TXT"; }

std::string RaceFileText(const std::vector<RaceRow>& rows) {
  std::string out;
  out.reserve(rows.size() * 64);
  for (const RaceRow& row : rows) {
    AppendTextLine(out, row.driver_name);
    for (auto number : kRaceNumbers) AppendNumberLine(out, row.*number);
    AppendTextLine(out, row.status);
  }
  return out;
}

bool RaceFileReader::ReadRow(RaceRow& row) {
  if (reader_.AtEnd()) return false;
  row.driver_name = TextOfLine(reader_.ReadLine());
  for (auto number : kRaceNumbers) row.*number = reader_.ReadNumber();
  row.status = TextOfLine(TrimLeadingBlanks(reader_.ReadLine()));
  return true;
}

namespace {

// A driver's row before the first race merged into it: every count and sum 0,
// and best and worst positions that the first race's positions replace.
SeasonRow NewSeasonRow(const std::string& name) {
  SeasonRow row;
  row.driver_name = name;
  row.best_start = row.best_finish = INT16_MAX;
  row.worst_start = row.worst_finish = INT16_MIN;
  return row;
}

// The best and worst start of a driver, and the count of starts not known:
// both are 0 while no start is known.
void MergeStart(SeasonRow& row, int16_t start, bool start_unknown, const MergePlace& place) {
  if (start_unknown) {
    row.unknown_starts = Sum16(row.unknown_starts, 1, place, "starts not known");
    if (row.KnownStarts() == 0) row.best_start = row.worst_start = 0;
  } else if (row.KnownStarts() == 1) {
    row.best_start = row.worst_start = start;
  } else {
    row.best_start = std::min(row.best_start, start);
    row.worst_start = std::max(row.worst_start, start);
  }
}

// Merges statistic `kIndex` of the table. The statistic is known where this
// is compiled, so each step comes out as plainly as if written by hand.
template <size_t kIndex>
void MergeStatistic(SeasonRow& row, const RaceRow& race, bool test_points_limit,
                    const MergePlace& place) {
  constexpr Statistic kStatistic = kStatistics[kIndex];
  // The best and worst start follow the starts known, in MergeStart.
  if constexpr (kStatistic.member != &SeasonRow::best_start &&
                kStatistic.member != &SeasonRow::worst_start) {
    int16_t& figure = row.*kStatistic.member;
    const int amount = kStatistic.amount(race);
    if constexpr (kStatistic.merging == Merging::kSum) {
      figure = Sum16(figure, amount, place, kStatistic.what);
    } else if constexpr (kStatistic.merging == Merging::kLeast) {
      figure = std::min(figure, static_cast<int16_t>(amount));
    } else {
      figure = std::max(figure, static_cast<int16_t>(amount));
    }
    // The score is whole once its bonus is in: the limit is tested there,
    // before the laps.
    if constexpr (kStatistic.member == &SeasonRow::bonus_points) {
      if (test_points_limit && row.SeasonTotal() > kPointsLimit) {
        place.ThrowOverflow("points limit",
                            "points and bonus pass " + std::to_string(kPointsLimit));
      }
    }
  }
}

template <size_t... kIndices>
void MergeStatistics(SeasonRow& row, const RaceRow& race, bool test_points_limit,
                     const MergePlace& place, std::index_sequence<kIndices...> /*unused*/) {
  (MergeStatistic<kIndices>(row, race, test_points_limit, place), ...);
}

// Adds one race row to a driver's statistics, in the order of the table.
// `test_points_limit` is false for a row that this race row creates.
void Merge(SeasonRow& row, const RaceRow& race, bool test_points_limit, bool start_unknown,
           std::string_view race_file) {
  const MergePlace place{row.driver_name, race_file};
  MergeStatistics(row, race, test_points_limit, place,
                  std::make_index_sequence<kStatistics.size()>());
  MergeStart(row, race.start_pos, start_unknown, place);
}

}  // namespace

void SeasonAccumulator::Add(const RaceRow& race, std::string_view race_file,
                            bool zero_start_unknown) {
  const bool start_unknown = zero_start_unknown && race.start_pos == 0;
  auto found = index_.find(race.driver_name);
  if (found == index_.end()) {
    if (table_.rows.size() == kMaxRows) {
      MergePlace{{}, race_file}.ThrowOverflow(
          "more drivers than rows",
          "the season passes " + std::to_string(kMaxRows) + " drivers with " + race.driver_name);
    }
    index_.emplace(race.driver_name, table_.rows.size());
    table_.rows.push_back(NewSeasonRow(race.driver_name));
    Merge(table_.rows.back(), race, false, start_unknown, race_file);
  } else {
    Merge(table_.rows[found->second], race, true, start_unknown, race_file);
  }
  if (race.finish_pos == 1) {
    table_.total_laps = Sum16(table_.total_laps, race.laps_run, {{}, race_file}, "total laps");
  }
}

std::string SeasonFileText(const SeasonTable& table) {
  std::string out;
  out.reserve(16 + table.rows.size() * 128);
  AppendNumberLine(out, table.total_races);
  AppendNumberLine(out, table.total_laps);
  for (const SeasonRow& row : table.rows) {
    AppendTextLine(out, row.driver_name);
    for (const Statistic& statistic : kStatistics) AppendNumberLine(out, row.*statistic.member);
  }
  // A season with starts not known (sims' races) adds, after an empty line
  // (no driver's name is empty), each row's number of them.
  const bool unknown_starts =
      std::any_of(table.rows.begin(), table.rows.end(),
                  [](const SeasonRow& row) { return row.unknown_starts > 0; });
  if (unknown_starts) {
    AppendTextLine(out, "");
    for (const SeasonRow& row : table.rows) AppendNumberLine(out, row.unknown_starts);
  }
  return out;
}

SeasonTable ParseSeasonFile(std::string bytes) {
  SeasonTable table;
  TextReader reader(std::move(bytes));
  table.total_races = reader.ReadNumber();
  table.total_laps = reader.ReadNumber();
  while (!reader.AtEnd()) {
    if (table.rows.size() == kMaxRows) throw RunError(kOverflow, "more drivers than rows");
    SeasonRow row;
    row.driver_name = TextOfLine(reader.ReadLine());
    if (row.driver_name.empty()) {
      for (SeasonRow& known : table.rows) known.unknown_starts = reader.ReadNumber();
      break;
    }
    for (const Statistic& statistic : kStatistics) row.*statistic.member = reader.ReadNumber();
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace qm
