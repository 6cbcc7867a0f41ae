// The whole job as a user's script runs it, beside its floor. The job: the
// program in the automation mode on a fresh copy of a season's folder (Select
// All, Calculate Points, Save All, Exit), start-up and clean-up included. The
// floor: `cp -r` of the same folder and `rm -r` of the copy, the same input
// read and as many fresh files written and removed with plain system calls.
// Making and removing the job's copy is not timed. Only the ratio of job to
// floor at each season size is meaningful; the usual command is
//   whole_job_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Seasons of 10 to 500 races of 43 cars from a field of 500 drivers. The
// same floor measures `quillmark report` writing every format, every format
// but the spreadsheet, the JSON alone, and the CSV with the spreadsheet, into
// a fresh copy of the 500-race season; and the report under a league's
// settings file of 5,500 names beside the report without one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/generated_season.h"

namespace qm {
namespace {

using bench::GeneratedSeason;

constexpr int kCarsPerRace = 43;
constexpr int kDriverPool = 500;

constexpr char kJobScript[] =
    "click 537 272\n"   // Select All
    "click 100 314\n"   // Calculate Points
    "click 375 272\n"   // Save All
    "click 559 329\n";  // Exit

const GeneratedSeason& SeasonFor(const benchmark::State& state) {
  static std::map<int, std::unique_ptr<GeneratedSeason>> seasons;
  auto& season = seasons[static_cast<int>(state.range(0))];
  if (!season)
    season = std::make_unique<GeneratedSeason>(static_cast<int>(state.range(0)), kCarsPerRace,
                                               kDriverPool);
  return *season;
}

const std::string& JobScriptPath() {
  static const std::string kPath = [] {
    const std::filesystem::path dir = bench::MakeScratchFolder();
    std::ofstream(dir / "job.script") << kJobScript;
    return (dir / "job.script").string();
  }();
  return kPath;
}

double SecondsOf(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration runs the job on a fresh copy of the season and then its
// floor, so that a busy machine slows both alike; the iteration's time is the
// job's, and the counters give both means and their ratio.
void JobOverCopyFloor(benchmark::State& state,
                      const std::function<void(const std::filesystem::path&)>& job) {
  const GeneratedSeason& season = SeasonFor(state);
  const std::string floor_copy = season.dir().string() + "-copy";
  double job_s = 0;
  double floor_s = 0;
  for (auto _ : state) {
    const std::filesystem::path folder = season.FreshCopy();
    const double job_time = SecondsOf([&] { job(folder); });
    std::filesystem::remove_all(folder);
    floor_s += SecondsOf([&] {
      bench::RunChildOrAbort({"cp", "-r", season.dir().string(), floor_copy});
      bench::RunChildOrAbort({"rm", "-r", floor_copy});
    });
    job_s += job_time;
    state.SetIterationTime(job_time);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["job_ms"] = 1000 * job_s / runs;
  state.counters["floor_ms"] = 1000 * floor_s / runs;
  state.counters["job/floor"] = job_s / floor_s;
}

void WholeJobOverCopyFloor(benchmark::State& state) {
  JobOverCopyFloor(state, [](const std::filesystem::path& folder) {
    bench::RunChildOrAbort({QM_BINARY, "--script", JobScriptPath()}, folder);
  });
}

// `quillmark report -f FORMATS` into the season folder.
void ReportOverCopyFloor(benchmark::State& state, const char* formats) {
  JobOverCopyFloor(state, [formats](const std::filesystem::path& folder) {
    bench::RunChildOrAbort({QM_BINARY, "report", "-C", folder.string(), "-f", formats});
  });
}

// A league's settings file: a team, a class and a penalty for each of the
// 500 drivers, and 5,000 aliases that no race row carries.
std::string LeagueRulesText() {
  std::string text = "[drivers]\n";
  for (int driver = 1; driver <= kDriverPool; ++driver) {
    text += "\"Driver Number " + std::to_string(driver) + "\" = { adjustment = -1, team = \"Team " +
            std::to_string(driver % 50) + "\", class = \"" + (driver % 2 == 0 ? "Pro" : "Am") +
            "\" }\n";
  }
  for (int alias = 1; alias <= 10 * kDriverPool; ++alias) {
    text += "\"Alias " + std::to_string(alias) + "\" = { same_as = \"Driver Number " +
            std::to_string(alias % kDriverPool + 1) + "\" }\n";
  }
  return text;
}

// `quillmark report -f FORMATS` under LeagueRulesText beside the same report
// of the same season without a settings file, each on a fresh copy: the
// rules are found by name, so that they cost little beside the report. The
// iteration's time is the report's under the rules; the counters give both
// means and their ratio.
void ReportWithRulesOverPlainReport(benchmark::State& state, const char* formats) {
  const GeneratedSeason& season = SeasonFor(state);
  const std::string rules = LeagueRulesText();
  const auto report = [formats](const std::filesystem::path& folder) {
    return SecondsOf([&] {
      bench::RunChildOrAbort({QM_BINARY, "report", "-C", folder.string(), "-f", formats});
    });
  };
  double rules_s = 0;
  double plain_s = 0;
  for (auto _ : state) {
    const std::filesystem::path league = season.FreshCopy();
    std::ofstream(league / "quillmark.toml") << rules;
    const double rules_time = report(league);
    std::filesystem::remove_all(league);
    const std::filesystem::path plain = season.FreshCopy();
    plain_s += report(plain);
    std::filesystem::remove_all(plain);
    rules_s += rules_time;
    state.SetIterationTime(rules_time);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["rules_ms"] = 1000 * rules_s / runs;
  state.counters["plain_ms"] = 1000 * plain_s / runs;
  state.counters["rules/plain"] = rules_s / plain_s;
}

BENCHMARK(WholeJobOverCopyFloor)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->ArgName("races")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Every format, and every format but the spreadsheet, whose library alone
// takes several times the floor.
BENCHMARK_CAPTURE(ReportOverCopyFloor, all, "txt,csv,json,html,xlsx")
    ->Arg(500)
    ->ArgName("races")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReportOverCopyFloor, without_xlsx, "txt,csv,json,html")
    ->Arg(500)
    ->ArgName("races")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The season document alone, and the CSV files with the spreadsheet, which
// read the same cell tables.
BENCHMARK_CAPTURE(ReportOverCopyFloor, json, "json")
    ->Arg(500)
    ->ArgName("races")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReportOverCopyFloor, csv_xlsx, "csv,xlsx")
    ->Arg(500)
    ->ArgName("races")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(ReportWithRulesOverPlainReport, txt, "txt")
    ->Arg(500)
    ->ArgName("races")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReportWithRulesOverPlainReport, without_xlsx, "txt,csv,json,html")
    ->Arg(500)
    ->ArgName("races")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
