// The results screen's drawing and the report files, on generated seasons:
// a realistic one (43 drivers over 36 races) and the largest the table holds
// (500 drivers).
//
// - DrawView: one drawing of a view's content from the table in file order,
//   as after a tab click (the ranking or the list built and sorted, the
//   headings, 12 rows of text into the headless framebuffer).
// - ScrollRedraw: the full redraw of the standings or of a category view,
//   controls included, once per poll while the right button is held over an
//   arrow; the counter redraw_time is the time of one redraw. A redraw should
//   stay far below one display frame (16.7 ms).
// - SaveViewReport / SaveSummaryReport: Save Selected of every view and Save
//   All, each written to a temporary name, synced and renamed, beside their
//   floor: the same bytes replaced the same way with plain system calls. The
//   sync dominates; only the ratio to the floor is meaningful, absolute times
//   depend on the machine and its file system.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "discovery/standings_listing.h"
#include "files/files.h"
#include "host/headless/scripted_host.h"
#include "reports/report_files.h"
#include "results/results_screen.h"
#include "results/views.h"
#include "season/season_file.h"

namespace qm {
namespace {

constexpr int16_t kRaces = 36;
constexpr int16_t kBonusAwarded = 15;

// A season of `drivers` drivers with statistics of the ranges a real season
// has; about one driver in six shares his total with another.
SeasonTable GeneratedSeason(int drivers) {
  SeasonTable table;
  table.total_races = kRaces;
  table.total_laps = 0;
  unsigned seed = 12345;
  auto next = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(below));
  };
  for (int k = 0; k < drivers; ++k) {
    SeasonRow row;
    row.driver_name = "Generated Driver " + std::to_string(k + 1);
    row.starts = static_cast<int16_t>(1 + next(kRaces));
    row.start_sum = static_cast<int16_t>(row.starts * (1 + next(43)));
    row.finish_sum = static_cast<int16_t>(row.starts * (1 + next(43)));
    row.best_start = static_cast<int16_t>(1 + next(20));
    row.worst_start = static_cast<int16_t>(row.best_start + next(23));
    row.best_finish = static_cast<int16_t>(1 + next(20));
    row.worst_finish = static_cast<int16_t>(row.best_finish + next(23));
    row.poles = static_cast<int16_t>(next(3) == 0 ? next(row.starts + 1) : 0);
    row.wins = static_cast<int16_t>(next(3) == 0 ? next(row.starts + 1) : 0);
    row.top5s = static_cast<int16_t>(next(row.starts + 1));
    row.top10s = static_cast<int16_t>(row.top5s + next(row.starts - row.top5s + 1));
    row.dnfs = static_cast<int16_t>(next(row.starts + 1));
    row.points = static_cast<int16_t>(row.starts * (40 + next(100)) / 6 * 6);
    row.bonus_points = static_cast<int16_t>(5 * next(row.starts + 1));
    row.laps_run = static_cast<int16_t>(row.starts * (20 + next(40)));
    row.laps_led = static_cast<int16_t>(next(4) == 0 ? next(row.laps_run / 4 + 1) : 0);
    table.rows.push_back(row);
  }
  table.total_laps = static_cast<int16_t>(kRaces * 250);
  return table;
}

// A data directory holding SEASON.TXT of a generated season, removed at the end.
class BenchDir {
 public:
  explicit BenchDir(const SeasonTable& table) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    files_ = std::make_unique<DataFiles>(path_, &StandingsFiles());
    std::unique_ptr<OutputFile> season = files_->Create("SEASON.TXT");
    season->Write(SeasonFileText(table));
    season->Close();
  }
  ~BenchDir() { std::filesystem::remove_all(path_); }
  const DataFiles& files() const { return *files_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::unique_ptr<DataFiles> files_;
};

// Args: view, drivers.
void DrawView(benchmark::State& state) {
  const SeasonTable table = GeneratedSeason(static_cast<int>(state.range(1)));
  ScriptedHost host({});
  Console console(host);
  console.SetGraphicsMode();
  ResultsState results;
  results.view = static_cast<int>(state.range(0));
  results.scoring.bonus_awarded = kBonusAwarded;
  for (auto _ : state) {
    state.PauseTiming();
    results.table = table;  // file order, as after a reload
    results.first_visible_row = 1;
    results.driver_index = 1;
    state.ResumeTiming();
    qm::DrawView(console, results);
    benchmark::DoNotOptimize(console.display().pixels.data());
  }
}
BENCHMARK(DrawView)
    ->ArgsProduct({benchmark::CreateDenseRange(1, kViewCount, 1), {43, 500}})
    ->ArgNames({"view", "drivers"})
    ->Unit(benchmark::kMicrosecond);

// Args: view (1 or a category view), drivers. Each run opens the screen and
// redraws it kRedraws times with the right button held over the down arrow.
void ScrollRedraw(benchmark::State& state) {
  constexpr int kRedraws = 200;
  const int view = static_cast<int>(state.range(0));
  BenchDir dir(GeneratedSeason(static_cast<int>(state.range(1))));
  const int arrow_x = view == kPointsView ? 595 : 529;
  std::string script;
  if (view != kPointsView)
    script += "click " + std::to_string(79 + 120 * ((view - 1) % 5)) + " " +
              std::to_string(301 + 14 * ((view - 1) / 5)) + "\n";
  script += "hold " + std::to_string(arrow_x) + " 244 2 " + std::to_string(kRedraws) + "\n";
  const std::vector<ScriptStep> steps = ParseScript(script);
  for (auto _ : state) {
    ScriptedHost host(steps);
    Console console(host);
    console.SetGraphicsMode();
    try {
      RunResultsScreen(console, dir.files(), SeasonScoring{kBonusAwarded});
    } catch (const ScriptExhausted&) {
    }
  }
  state.counters["redraw_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRedraws,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ScrollRedraw)
    ->ArgsProduct({{1, 2, 9}, {43, 500}})
    ->ArgNames({"view", "drivers"})
    ->Unit(benchmark::kMillisecond);

// Arg: drivers. Save Selected of every view with a report, each from its rows.
void SaveViewReports(benchmark::State& state) {
  const SeasonTable table = GeneratedSeason(static_cast<int>(state.range(0)));
  BenchDir dir(table);
  const SeasonFigures figures{table.total_races, table.total_laps, kBonusAwarded};
  std::vector<std::pair<int, std::vector<SeasonRow>>> lists;
  for (const ViewDefinition& definition : AllViews()) {
    if (definition.HasReport())
      lists.emplace_back(definition.view, ViewRows(definition.view, table));
  }
  for (auto _ : state) {
    for (const auto& [view, list] : lists) SaveViewReport(dir.files(), view, list, figures);
  }
}
BENCHMARK(SaveViewReports)->Arg(43)->Arg(500)->ArgName("drivers")->Unit(benchmark::kMillisecond);

// Arg: drivers. Save All: twelve reloads of SEASON.TXT and SUMMARY.TXT.
void SaveSummary(benchmark::State& state) {
  BenchDir dir(GeneratedSeason(static_cast<int>(state.range(0))));
  for (auto _ : state) SaveSummaryReport(dir.files(), {kBonusAwarded});
}
BENCHMARK(SaveSummary)->Arg(43)->Arg(500)->ArgName("drivers")->Unit(benchmark::kMillisecond);

// Arg: drivers. The floor of the report writers: the bytes of the twelve
// category files and SUMMARY.TXT, each replaced as the writers do (one write
// to a temporary name, fsync, rename) with plain system calls.
void ReportBytesFloor(benchmark::State& state) {
  const SeasonTable table = GeneratedSeason(static_cast<int>(state.range(0)));
  BenchDir dir(table);
  SaveSummaryReport(dir.files(), {kBonusAwarded});
  std::vector<std::string> contents = {dir.files().ReadAll("SUMMARY.TXT")};
  const SeasonFigures figures{table.total_races, table.total_laps, kBonusAwarded};
  for (const ViewDefinition& definition : AllViews()) {
    if (!definition.HasReport()) continue;
    const int view = definition.view;
    std::string bytes;
    for (const std::string& line : ViewReportLines(view, ViewRows(view, table), figures)) {
      bytes += line + "\r\n";
    }
    contents.push_back(std::move(bytes));
  }
  const std::string temp = dir.File("FLOOR.TMP"), target = dir.File("FLOOR.TXT");
  for (auto _ : state) {
    for (const std::string& bytes : contents) {
      const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
          ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
        state.SkipWithError("floor write failed");
        return;
      }
    }
  }
}
BENCHMARK(ReportBytesFloor)->Arg(43)->Arg(500)->ArgName("drivers")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
