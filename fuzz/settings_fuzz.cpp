// Fuzz target of the settings reader: any bytes, read as quillmark.toml, must
// give rules or a RulesError, never a crash, a hang or undefined behaviour.
// Rules that were read are printed as a settings file, which must read back
// as the same rules and print the same again; then they score a small season
// of two races (one of them under a long file name, so that a race setting
// may name it by its alias or by its name on disk). The calculation may end
// only in an overflow of the rules' figures or in two settings naming one
// race; rules that score as the fixed ones must give the fixed season.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "discovery/standings_listing.h"
#include "files/files.h"
#include "fuzz/finding.h"
#include "season/calculation.h"
#include "season/rules.h"

namespace {

using namespace qm;

// Three drivers, one of them renamed by a setting as often as not: the names
// are short and plain, so that fuzzed keys reach them.
constexpr char kRaceA[] =
    "      Fuzz 100\r\n      Race Results\r\n\r\n"
    "Fin Str      Driver                    Laps  Led    Winnings     Status\r\n"
    " 1   2 #1    A                          100   60   $1000       Running\r\n"
    " 2   1 #2    B                          100   40   $900        Running\r\n"
    " 3   3 #3    C                           50    0   $800        Engine\r\n";
constexpr char kRaceB[] =
    "      Fuzz 200\r\n      Race Results\r\n\r\n"
    "Fin Str      Driver                    Laps  Led    Winnings     Status\r\n"
    " 1   1 #2    B                          100  100   $1000       Running\r\n"
    " 2   3 #4    D                          100    0   $900        Running\r\n"
    " 3   2 #1    A                           99    0   $800        Running\r\n";

// A season folder of its own for the whole run, removed at exit, with R1.STN
// and LongRaceName.STN, listed as R1 and LONGRA~1.
class SeasonFolder {
 public:
  SeasonFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      fuzz::AbortWithFinding("settings_fuzz", "no scratch directory");
    path_ = pattern;
    files_ = std::make_unique<DataFiles>(path_, &StandingsFiles());
    for (const auto& [name, bytes] : {std::pair{"R1.STN", kRaceA}, {"LongRaceName.STN", kRaceB}}) {
      std::unique_ptr<OutputFile> file = files_->Create(name);
      file->Write(bytes);
      file->Close();
    }
    races_ = ListStandingsFiles(*files_, kMaxRows);
    if (races_.size() != 2) fuzz::AbortWithFinding("settings_fuzz", "season folder");
  }
  ~SeasonFolder() { std::filesystem::remove_all(path_); }
  const DataFiles& files() const { return *files_; }
  const std::vector<std::string>& races() const { return races_; }

 private:
  std::string path_;
  std::unique_ptr<DataFiles> files_;
  std::vector<std::string> races_;
};

const SeasonFolder& Season() {
  static SeasonFolder folder;
  return folder;
}

// The season under `rules`; false when the calculation ended in an overflow,
// in two settings of one race or in a penalty the race cannot take, which
// the rules may well cause.
bool Compute(const Rules& rules, ComputedSeason& season) {
  try {
    season = ComputeSeason(Season().files(), Season().races(), rules);
    return true;
  } catch (const RunError& error) {
    if (error.code() != kOverflow) fuzz::AbortWithFinding("settings_fuzz", error.what());
  } catch (const RulesError& error) {
    const std::string message = error.what();
    if (message.find("names the same race") == std::string::npos &&
        message.find(".penalties[") == std::string::npos) {
      fuzz::AbortWithFinding("settings_fuzz", error.what());
    }
  }
  return false;
}

void CheckSeason(const Rules& rules) {
  ComputedSeason season;
  if (!Compute(rules, season)) return;
  if (season.races.size() != 2 || season.scored.total_races != 2)
    fuzz::AbortWithFinding("settings_fuzz", "races scored");
  if (season.league.drivers.size() != season.league.table.rows.size())
    fuzz::AbortWithFinding("settings_fuzz", "driver outcomes");
  if (season.league.table.DriverCount() > 4)
    fuzz::AbortWithFinding("settings_fuzz", "more drivers than the races hold");
  if (rules.ScoresAsFixed()) {
    ComputedSeason fixed;
    if (!Compute(Rules{}, fixed))
      fuzz::AbortWithFinding("settings_fuzz", "the fixed rules overflow");
    if (!(season.league.table == fixed.league.table))
      fuzz::AbortWithFinding("settings_fuzz", "fixed rules scored otherwise");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Rules rules;
  try {
    rules = ParseRules(text);
  } catch (const RulesError& error) {
    if (std::string(error.what()).find('\n') != std::string::npos)
      fuzz::AbortWithFinding("settings_fuzz", "message of two lines");
    return 0;
  }
  const std::string printed = RulesText(rules);
  Rules reread;
  try {
    reread = ParseRules(printed);
  } catch (const RulesError& error) {
    fuzz::AbortWithFinding("settings_fuzz", error.what());
  }
  if (!(reread == rules))
    fuzz::AbortWithFinding("settings_fuzz", "printed rules read back otherwise");
  if (RulesText(reread) != printed)
    fuzz::AbortWithFinding("settings_fuzz", "printed rules print otherwise");
  CheckSeason(rules);
  return 0;
}
