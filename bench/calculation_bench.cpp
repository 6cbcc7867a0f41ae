// The whole calculation of a generated season (validation, scoring into race
// files, accumulation into SEASON.TXT and loading it back) beside its floor:
// the same standings bytes copied into fresh files with plain system calls.
// Every run starts from a fresh copy of the season's folder, as a user's run
// does, so the race files are created, never rewritten; making and removing
// the copy is not timed. Only the ratio of the two is meaningful; absolute
// times depend on the machine and its file system.
//
// Two seasons: a realistic one (36 races of 43 cars from a field of 60
// drivers) and the largest the tables allow (500 races of 43 cars, 500
// distinct drivers).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/generated_season.h"
#include "console/screen.h"
#include "discovery/standings_listing.h"
#include "discovery/validation.h"
#include "files/files.h"
#include "host/host.h"
#include "season/calculation.h"

namespace qm {
namespace {

using bench::GeneratedSeason;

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

const GeneratedSeason& SeasonFor(const benchmark::State& state) {
  static std::map<std::pair<int, int>, std::unique_ptr<GeneratedSeason>> seasons;
  const auto key =
      std::make_pair(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto& season = seasons[key];
  if (!season) season = std::make_unique<GeneratedSeason>(key.first, kCarsPerRace, key.second);
  return *season;
}

void WholeCalculation(benchmark::State& state) {
  const GeneratedSeason& season = SeasonFor(state);
  SilentHost host;
  Console console(host);
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path folder = season.FreshCopy();
    state.ResumeTiming();
    {
      const DataFiles files(folder.string(), &StandingsFiles());
      ReadStandings read;
      ValidateStandings(console, files, season.chosen(), &read);
      const SeasonJournal journal(files);
      ComputeSeason(StandingsRaces(files, std::move(read)), Rules{}, &journal);
      SeasonTable table = LoadSeason(files);
      benchmark::DoNotOptimize(table);
      state.counters["drivers"] = table.DriverCount();
    }
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * season.input_bytes()));
}

// Copies `from` into a file `to` that does not exist yet.
void CopyIntoFreshFile(const std::string& from, const std::string& to, std::vector<char>& buffer) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (in < 0 || out < 0) std::abort();
  ssize_t n = 0;
  while ((n = ::read(in, buffer.data(), buffer.size())) > 0) {
    if (::write(out, buffer.data(), static_cast<size_t>(n)) != n) std::abort();
  }
  if (n < 0 || ::close(in) != 0 || ::close(out) != 0) std::abort();
}

// Reads every standings file and writes its bytes into a fresh file of a
// fresh folder.
void CopyFloor(benchmark::State& state) {
  const GeneratedSeason& season = SeasonFor(state);
  std::vector<char> buffer(size_t{1} << 16);
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path folder = bench::MakeScratchFolder();
    state.ResumeTiming();
    for (const std::string& name : season.chosen()) {
      CopyIntoFreshFile((season.dir() / (name + ".STN")).string(),
                        (folder / (name + ".STN")).string(), buffer);
    }
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * season.input_bytes()));
}

// {races, distinct drivers}
BENCHMARK(WholeCalculation)->Args({36, 60})->Args({500, 500})->Unit(benchmark::kMillisecond);
BENCHMARK(CopyFloor)->Args({36, 60})->Args({500, 500})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
