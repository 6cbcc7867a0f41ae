// The program's start-up in the modes that show no window: the automation
// mode with an empty script (start-up to the first poll, where the script
// runs out, then the clean-up) and `quillmark report` of a one-race season
// into plain text. Each run's peak resident memory is the counter max_rss_kib.
//   start_up_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/exit_status.h"
#include "bench/child_process.h"
#include "bench/generated_season.h"

namespace qm {
namespace {

void RunTimed(benchmark::State& state, const std::vector<std::string>& args,
              const std::filesystem::path& folder, int expected_status) {
  long max_rss_kib = 0;
  for (auto _ : state) {
    max_rss_kib =
        std::max(max_rss_kib, bench::RunChildOrAbort(args, folder, expected_status).max_rss_kib);
  }
  state.counters["max_rss_kib"] = static_cast<double>(max_rss_kib);
}

void AutomationStartUp(benchmark::State& state) {
  const bench::GeneratedSeason season(1, 43, 43);
  const std::filesystem::path script = season.dir() / "empty.script";
  std::ofstream(script).close();  // an empty script
  RunTimed(state, {QM_BINARY, "--script", script.string()}, season.dir(), kExitScriptDone);
}

void ReportStartUp(benchmark::State& state) {
  const bench::GeneratedSeason season(1, 43, 43);
  const std::filesystem::path out = season.dir() / "out";
  RunTimed(state, {QM_BINARY, "report", "-C", season.dir().string(), "-o", out.string()},
           season.dir(), 0);
}

BENCHMARK(AutomationStartUp)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportStartUp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
