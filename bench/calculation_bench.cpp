// The whole calculation of a generated season (validation, scoring into race
// files, accumulation into SEASON.TXT and loading it back) beside its floor:
// copying the same standings bytes with stdio. Only the ratio of the two is
// meaningful; absolute times depend on the machine and its file system.
//
// Two seasons: a realistic one (36 races of 43 cars from a field of 60
// drivers) and the largest the tables allow (500 races of 43 cars, 500
// distinct drivers, laps kept short so that TotalLaps stays within 16 bits).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "host/files.h"
#include "host/gcc12_restrict.h"
#include "host/host.h"
#include "season/calculation.h"

namespace qm {
namespace {

constexpr int kCarsPerRace = 43;

// A host that answers at once; the calculation only writes two messages.
class SilentHost : public Host {
 public:
  PointerPoll Poll(const Display&, bool) override { return {}; }
  void PauseSeconds(const Display&, int) override {}
  void WaitForKey(const Display&) override {}
  void SoundBell() override {}
  void ResetPointer() override {}
  void SetPointerRatio(int, int) override {}
};

// One car line in the columns of a standings file.
std::string CarLine(int finish, int start, int car, const std::string& name, int laps_run,
                    int laps_led, int winnings, const char* status) {
  char line[160];
  std::snprintf(line, sizeof line, "%2d  %2d #%-4d %-24s %6d%5d   $%-10d %s\r\n", finish, start,
                car, name.c_str(), laps_run, laps_led, winnings, status);
  return line;
}

std::string StandingsFile(int race, int pool, int laps) {
  std::string bytes = "      Generated Speedway " + std::to_string(race) + "\r\n" +
                      "      Race Results\r\n\r\n" +
                      "Fin Str      Driver                    Laps  Led    Winnings     Status\r\n";
  for (int car = 0; car < kCarsPerRace; ++car) {
    const int driver = (race * kCarsPerRace + car) % pool;  // 43 distinct per race
    const int start = (car * 7 + race) % kCarsPerRace + 1;
    // The first three share the lead.
    const int led = car == 0   ? laps / 2
                    : car == 1 ? laps / 3
                    : car == 2 ? laps - laps / 2 - laps / 3
                               : 0;
    const bool running = car % 9 != 8;
    bytes += CarLine(car + 1, start, driver + 1, "Driver Number " + std::to_string(driver + 1),
                     running ? laps - car / 5 : laps / 2, led, 100000 - car * 1000,
                     running ? "Running" : "Engine");
  }
  return bytes;
}

// A scratch data directory holding the standings files of one season, and a
// folder beside them for the copies of the floor.
class GeneratedSeason {
 public:
  QM_FALSE_RESTRICT_BEGIN  // "literal" + std::string at -O3
  GeneratedSeason(int races, int pool) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    std::filesystem::create_directory(dir_ / "copies");
    files_ = std::make_unique<DataFiles>(dir_.string());
    const int laps = std::min(200, 32000 / races);  // the winners' laps fit 16 bits
    for (int race = 1; race <= races; ++race) {
      const std::string name = "R" + std::to_string(race);
      const std::string bytes = StandingsFile(race, pool, laps);
      std::unique_ptr<OutputFile> file = files_->Create(name + ".STN");
      file->Write(bytes);
      file->Close();
      chosen_.push_back(name);
      input_bytes_ += bytes.size();
    }
  }
  QM_FALSE_RESTRICT_END
  ~GeneratedSeason() { std::filesystem::remove_all(dir_); }

  const DataFiles& files() const { return *files_; }
  const std::vector<std::string>& chosen() const { return chosen_; }
  const std::filesystem::path& dir() const { return dir_; }
  size_t input_bytes() const { return input_bytes_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<DataFiles> files_;
  std::vector<std::string> chosen_;
  size_t input_bytes_ = 0;
};

const GeneratedSeason& SeasonFor(const benchmark::State& state) {
  static std::map<std::pair<int, int>, std::unique_ptr<GeneratedSeason>> seasons;
  const auto key =
      std::make_pair(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto& season = seasons[key];
  if (!season) season = std::make_unique<GeneratedSeason>(key.first, key.second);
  return *season;
}

void WholeCalculation(benchmark::State& state) {
  const GeneratedSeason& season = SeasonFor(state);
  SilentHost host;
  Console console(host);
  for (auto _ : state) {
    const int valid_races = ValidateStandings(console, season.files(), season.chosen());
    const ScoredRaces scored = ScoreRaces(season.files(), valid_races);
    AccumulateSeason(season.files(), scored.total_races);
    SeasonTable table = LoadSeason(season.files());
    benchmark::DoNotOptimize(table);
    state.counters["drivers"] = table.DriverCount();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * season.input_bytes()));
}

// Reads every standings file and writes its bytes to a copy, with stdio.
void CopyFloor(benchmark::State& state) {
  const GeneratedSeason& season = SeasonFor(state);
  std::vector<char> buffer(size_t{1} << 16);
  for (auto _ : state) {
    for (const std::string& name : season.chosen()) {
      const std::string from = (season.dir() / (name + ".STN")).string();
      const std::string to = (season.dir() / "copies" / (name + ".STN")).string();
      std::FILE* in = std::fopen(from.c_str(), "rb");
      std::FILE* out = std::fopen(to.c_str(), "wb");
      if (in == nullptr || out == nullptr) std::abort();
      size_t n = 0;
      while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
        if (std::fwrite(buffer.data(), 1, n, out) != n) std::abort();
      }
      std::fclose(in);
      if (std::fclose(out) != 0) std::abort();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * season.input_bytes()));
}

// {races, distinct drivers}
BENCHMARK(WholeCalculation)->Args({36, 60})->Args({500, 500})->Unit(benchmark::kMillisecond);
BENCHMARK(CopyFloor)->Args({36, 60})->Args({500, 500})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
