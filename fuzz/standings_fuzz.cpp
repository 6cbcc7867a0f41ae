// Fuzz target of the standings reader: any bytes, read as one numeric field,
// as one line and as a whole standings file, must give a result or one of the
// error codes the reader may raise, never a crash, a hang or undefined
// behaviour. The bytes then go through the calculation as the program runs
// it, on disk in a scratch data directory: chosen twice, validated, scored
// into two race files, accumulated into SEASON.TXT and loaded back. The files
// must agree with what the reader gave in memory.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "discovery/standings_listing.h"
#include "files/files.h"
#include "fuzz/finding.h"
#include "season/calculation.h"
#include "season/season_file.h"
#include "season/standings.h"
#include "text/code_page.h"

namespace {

using namespace qm;

// Runs `operation`; false when it raised one of the `allowed` codes. Any other
// code is a finding.
template <class Operation>
bool Completes(Operation&& operation, std::initializer_list<int> allowed) {
  try {
    operation();
    return true;
  } catch (const RunError& error) {
    for (int code : allowed) {
      if (error.code() == code) return false;
    }
    fuzz::AbortWithFinding("standings_fuzz", error.what());
  }
}

// For plain decimals ("-123.4567") the stored value is checked against the
// floating-point reading, which is exact enough at these lengths.
bool IsPlainDecimal(const std::string& field) {
  size_t pos = field.size() > 0 && field[0] == '-' ? 1 : 0;
  size_t int_digits = 0, fraction_digits = 0;
  while (pos < field.size() && field[pos] >= '0' && field[pos] <= '9') ++pos, ++int_digits;
  if (pos < field.size() && field[pos] == '.') {
    ++pos;
    while (pos < field.size() && field[pos] >= '0' && field[pos] <= '9') ++pos, ++fraction_digits;
  }
  return pos == field.size() && int_digits >= 1 && int_digits <= 6 && fraction_digits <= 8;
}

void CheckField(const std::string& field) {
  const FieldNumber number = FieldNumber::Read(field);
  int16_t value = 0;
  const bool in_range = Completes([&] { value = number.Rounded(); }, {kOverflow});
  if (in_range && value > 0 && !number.Positive())
    fuzz::AbortWithFinding("standings_fuzz", "rounded above 0 but not positive");
  if (IsPlainDecimal(field)) {
    const double expected = std::nearbyint(std::strtod(field.c_str(), nullptr));
    const bool expected_in_range = expected >= -32768 && expected <= 32767;
    if (in_range != expected_in_range || (in_range && value != expected)) {
      fuzz::AbortWithFinding("standings_fuzz", "plain decimal read wrongly");
    }
  }
}

void CheckRows(const std::vector<RaceRow>& rows) {
  if (rows.size() > static_cast<size_t>(kMaxRows))
    fuzz::AbortWithFinding("standings_fuzz", "too many rows");
  for (const RaceRow& row : rows) {
    if (row.driver_name.empty() || row.driver_name.back() == ' ')
      fuzz::AbortWithFinding("standings_fuzz", "name not trimmed");
    if (!IsUtf8(row.driver_name) || !IsUtf8(row.status))
      fuzz::AbortWithFinding("standings_fuzz", "text not UTF-8");
    if (CodePage437Picture(row.driver_name).size() > 24)
      fuzz::AbortWithFinding("standings_fuzz", "name too long");
    if (row.driver_name.find_first_of("\r\n") != std::string::npos ||
        row.status.find_first_of("\r\n") != std::string::npos) {
      fuzz::AbortWithFinding("standings_fuzz", "line end inside a value");
    }
    if (!row.status.empty() && row.status.front() == ' ')
      fuzz::AbortWithFinding("standings_fuzz", "status not trimmed");
    if (row.race_points != RacePointsFor(row.finish_pos))
      fuzz::AbortWithFinding("standings_fuzz", "points not from the table");
  }
}

// A data directory of its own for the whole run, removed at exit.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      fuzz::AbortWithFinding("standings_fuzz", "no scratch directory");
    path_ = pattern;
    files_ = std::make_unique<DataFiles>(path_, &StandingsFiles());
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  const DataFiles& files() const { return *files_; }

 private:
  std::string path_;
  std::unique_ptr<DataFiles> files_;
};

const DataFiles& Scratch() {
  static ScratchDir dir;
  return dir.files();
}

void CheckRaceFileRoundTrip(const std::vector<RaceRow>& rows, const std::string& race_file) {
  RaceFileReader reader(race_file);
  std::vector<RaceRow> reread;
  RaceRow row;
  while (reader.ReadRow(row)) reread.push_back(row);
  if (reread.size() != rows.size()) fuzz::AbortWithFinding("standings_fuzz", "race file row count");
  for (size_t i = 0; i < rows.size(); ++i) {
    const RaceRow& a = rows[i];
    const RaceRow& b = reread[i];
    if (a.driver_name != b.driver_name || a.start_pos != b.start_pos ||
        a.finish_pos != b.finish_pos || a.race_points != b.race_points ||
        a.race_bonus != b.race_bonus || a.laps_run != b.laps_run || a.laps_led != b.laps_led ||
        a.status != b.status) {
      fuzz::AbortWithFinding("standings_fuzz", "race file round trip");
    }
  }
}

// The same race twice: every driver has an even number of starts, two per
// line of the race.
void CheckSeason(const std::vector<RaceRow>& rows, const SeasonTable& season) {
  if (season.total_races != 2) fuzz::AbortWithFinding("standings_fuzz", "total races");
  if (season.DriverCount() > static_cast<int>(rows.size()))
    fuzz::AbortWithFinding("standings_fuzz", "more drivers than lines");
  size_t starts = 0;
  for (const SeasonRow& row : season.rows) starts += static_cast<size_t>(row.starts);
  if (starts != 2 * rows.size()) fuzz::AbortWithFinding("standings_fuzz", "starts do not add up");
}

// The rows of the whole file as the reader gives them in memory, with the
// bonus; false when reading raised error 6.
bool ReadRace(const std::string& bytes, std::vector<RaceRow>& rows, int16_t& awarded) {
  if (!Completes([&] { rows = ReadRaceRows(bytes); }, {kOverflow})) return false;
  CheckRows(rows);
  awarded = ApplyBonus(rows);
  if (awarded < 5 || awarded > 5 * static_cast<int>(rows.size()) + 5)
    fuzz::AbortWithFinding("standings_fuzz", "bonus out of range");
  CheckRaceFileRoundTrip(rows, RaceFileText(rows));
  return true;
}

void CheckCalculation(const std::string& bytes) {
  std::vector<RaceRow> rows;
  int16_t awarded = 0;
  const bool readable = ReadRace(bytes, rows, awarded);

  const DataFiles& files = Scratch();
  std::unique_ptr<OutputFile> standings = files.Create("FUZZ.STN");
  standings->Write(bytes);
  standings->Close();

  int valid_races = 0;
  if (!Completes([&] { valid_races = WriteHistory(files, {"FUZZ", "FUZZ"}); }, {kInputPastEnd})) {
    return;  // fewer than four lines
  }
  if (valid_races != (HasStandingsHeading(bytes) ? 2 : 0))
    fuzz::AbortWithFinding("standings_fuzz", "valid races");
  if (valid_races == 0) return;

  ScoredRaces scored;
  const bool scored_all = Completes([&] { scored = ScoreRaces(files, valid_races); }, {kOverflow});
  if (scored_all != readable)
    fuzz::AbortWithFinding("standings_fuzz", "scoring and reading disagree on overflow");
  if (!scored_all) return;
  if (scored.total_races != 2 || scored.bonus_awarded != awarded)
    fuzz::AbortWithFinding("standings_fuzz", "scored races");
  const std::string race_file = RaceFileText(rows);
  if (files.ReadAll("RACE1.TXT") != race_file || files.ReadAll("RACE2.TXT") != race_file) {
    fuzz::AbortWithFinding("standings_fuzz", "race file differs from the rows read");
  }

  SeasonTable season;
  if (!Completes([&] { season = AccumulateSeason(files, scored.total_races); }, {kOverflow})) {
    return;
  }
  CheckSeason(rows, season);
  if (!(LoadSeason(files) == season))
    fuzz::AbortWithFinding("standings_fuzz", "season file round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckField(bytes);
  if (IsDriverLine(bytes)) Completes([&] { ReadDriverLine(bytes); }, {kOverflow});
  CheckCalculation(bytes);
  return 0;
}
