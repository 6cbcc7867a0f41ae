// `quillmark report -f json` over a season folder of sims' result files,
// beside its floor: `cp -r` of the same folder and `rm -r` of the copy. The
// folder: 500 rFactor 2 result files of one race of 40 cars each, with every
// car's laps (a lap element each), drawn from a field of 500 drivers. Only
// the ratio of report to floor is meaningful; the usual command is
//   result_files_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/child_process.h"
#include "bench/generated_season.h"

namespace qm {
namespace {

constexpr int kRaces = 500;
constexpr int kCarsPerRace = 40;
constexpr int kDriverPool = 500;
constexpr int kLaps = 30;

// One car of race `race`: its finishing place `car` (from 0), its laps with
// their elapsed times, a lap time of 60 s plus a second per place.
std::string CarElement(int race, int car) {
  const int driver = (race * kCarsPerRace + car) % kDriverPool;
  const double lap_time = 60.0 + car;
  std::string element = "<Driver>\n<Name>Driver Number " + std::to_string(driver + 1) +
                        "</Name>\n<VehName>Car " + std::to_string(car + 1) +
                        "</VehName>\n<CarClass>GT3</CarClass>\n<Position>" +
                        std::to_string(car + 1) + "</Position>\n<GridPos>" +
                        std::to_string((car * 7 + race) % kCarsPerRace + 1) + "</GridPos>\n";
  char lap[128];
  for (int number = 1; number <= kLaps; ++number) {
    std::snprintf(lap, sizeof lap, "<Lap num=\"%d\" p=\"%d\" et=\"%.4f\">%.4f</Lap>\n", number,
                  car + 1, (number - 1) * lap_time, lap_time);
    element += lap;
  }
  element += "<Laps>" + std::to_string(kLaps) +
             "</Laps>\n<FinishStatus>Finished Normally</FinishStatus>\n</Driver>\n";
  return element;
}

std::string RaceFile(int race) {
  std::string bytes =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rFactorXML version=\"1.0\">\n<RaceResults>\n"
      "<TrackCourse>Generated Circuit</TrackCourse>\n<Race>\n<DateTime>" +
      std::to_string(1565130356 + race * 86400) + "</DateTime>\n";
  for (int car = 0; car < kCarsPerRace; ++car) bytes += CarElement(race, car);
  return bytes + "</Race>\n</RaceResults>\n</rFactorXML>\n";
}

// The season's files in a scratch folder of their own, removed at exit.
class ResultFolder {
 public:
  ResultFolder() : dir_(bench::MakeScratchFolder()) {
    for (int race = 1; race <= kRaces; ++race) {
      char name[32];
      std::snprintf(name, sizeof name, "race%03d.xml", race);
      std::ofstream(dir_ / name, std::ios::binary) << RaceFile(race);
    }
  }
  ~ResultFolder() { std::filesystem::remove_all(dir_); }
  ResultFolder(const ResultFolder&) = delete;
  ResultFolder& operator=(const ResultFolder&) = delete;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

double SecondsOf(const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  bench::RunChildOrAbort(args);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration runs the report and then its floor, so that a busy machine
// slows both alike; the iteration's time is the report's, and the counters
// give both means and their ratio.
void ReportOverCopyFloor(benchmark::State& state) {
  static const ResultFolder kSeason;
  const std::string folder = kSeason.dir().string();
  const std::string output = folder + "-out";
  const std::string floor_copy = folder + "-copy";
  double report_s = 0;
  double floor_s = 0;
  for (auto _ : state) {
    const double report_time =
        SecondsOf({QM_BINARY, "report", "-C", folder, "-o", output, "-f", "json"});
    std::filesystem::remove_all(output);
    floor_s += SecondsOf({"cp", "-r", folder, floor_copy}) + SecondsOf({"rm", "-r", floor_copy});
    report_s += report_time;
    state.SetIterationTime(report_time);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["report_ms"] = 1000 * report_s / runs;
  state.counters["floor_ms"] = 1000 * floor_s / runs;
  state.counters["report/floor"] = report_s / floor_s;
}

BENCHMARK(ReportOverCopyFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
