// Assetto Corsa's dedicated server writes one JSON file per session
// (results/2019_3_2_21_36_RACE.json): Result[] in finishing order, every lap
// in Laps[] with the time stamp at which it ended, and no status: a car is
// running at the end when its last lap ended no more than one of its own best
// laps before the winner's.
#include <algorithm>
#include <map>
#include <optional>

#include "readers/json_document.h"
#include "readers/name_text.h"
#include "readers/reader_support.h"
#include "readers/server_readers.h"

namespace qm {
namespace {

// A car on the server: its slot and the driver in it.
using CarKey = std::pair<int64_t, std::string>;

struct CarLaps {
  std::vector<int64_t> ends;  // Timestamp of each lap, in order
  int64_t best = -1;
};

// The server's "no lap time".
constexpr int64_t kNoLapTime = 999999999;

constexpr int64_t kFarTime = int64_t{1} << 60;

int64_t TimeOrUnknown(int64_t ms) { return ms > 0 && ms < kNoLapTime ? ms : -1; }

std::map<CarKey, CarLaps> LapsByCar(const JsonValue& root) {
  std::map<CarKey, CarLaps> cars;
  const std::optional<JsonValue> laps = root.Find("Laps");
  if (!laps) return cars;
  for (const JsonValue& lap : laps->Elements()) {
    CarLaps& car = cars[{lap["CarId"].Integer(), lap.TextOr("DriverGuid", "")}];
    // Clamped so that the difference of two never overflows.
    car.ends.push_back(std::clamp(lap["Timestamp"].Integer(), -kFarTime, kFarTime));
    const int64_t time = TimeOrUnknown(lap.IntegerOr("LapTime", -1));
    if (time > 0 && (car.best < 0 || time < car.best)) car.best = time;
  }
  for (auto& [key, car] : cars) std::sort(car.ends.begin(), car.ends.end());
  return cars;
}

std::map<CarKey, int> LapsLed(const std::map<CarKey, CarLaps>& cars) {
  std::vector<std::vector<int64_t>> ends;
  for (const auto& [key, car] : cars) ends.push_back(car.ends);
  const std::vector<int> led = LapsLedByFirstToComplete(ends);
  std::map<CarKey, int> by_car;
  size_t index = 0;
  for (const auto& [key, car] : cars) by_car[key] = led[index++];
  return by_car;
}

std::map<int64_t, std::string> TeamsByCarId(const JsonValue& root) {
  std::map<int64_t, std::string> teams;
  const std::optional<JsonValue> cars = root.Find("Cars");
  if (!cars) return teams;
  for (const JsonValue& car : cars->Elements()) {
    const std::optional<JsonValue> driver = car.Find("Driver");
    if (driver) teams[car["CarId"].Integer()] = NormaliseName(driver->TextOr("Team", ""));
  }
  return teams;
}

struct Entry {
  RaceRow row;
  CarKey key;
  bool disqualified = false;
};

// The rows of Result[] that are cars: named, and with a lap or a race time.
std::vector<Entry> Entries(const JsonValue& root, const std::map<CarKey, CarLaps>& laps) {
  const std::map<int64_t, std::string> teams = TeamsByCarId(root);
  std::vector<Entry> entries;
  for (const JsonValue& result : root["Result"].Elements()) {
    Entry entry;
    entry.key = {result["CarId"].Integer(), result.TextOr("DriverGuid", "")};
    RaceRow& row = entry.row;
    row.driver_name = NormaliseName(result["DriverName"].Text());
    row.driver_id = entry.key.second;
    row.car = NormaliseName(result.TextOr("CarModel", ""));
    row.best_lap_ms = TimeOrUnknown(result.IntegerOr("BestLap", -1));
    row.total_time_ms = TimeOrUnknown(result.IntegerOr("TotalTime", -1));
    const auto team = teams.find(entry.key.first);
    if (team != teams.end()) row.team = team->second;
    const auto car_laps = laps.find(entry.key);
    const size_t laps_run = car_laps == laps.end() ? 0 : car_laps->second.ends.size();
    const std::optional<int16_t> laps_fit = FitInt16(static_cast<int64_t>(laps_run), 0);
    if (!laps_fit) result.ThrowBadResultFile("the car has too many laps");
    row.laps_run = *laps_fit;
    entry.disqualified = result.BoolOr("Disqualified", false);
    if (!row.driver_name.empty() && laps_run == 0 && row.total_time_ms < 0) continue;
    entries.push_back(std::move(entry));
  }
  return entries;
}

// "Running", "Disqualified" or "DNF", by the rule above.
void SetStatuses(std::vector<Entry>& entries, const std::map<CarKey, CarLaps>& laps) {
  const auto last_end = [&](const CarKey& key) -> std::optional<int64_t> {
    const auto car = laps.find(key);
    if (car == laps.end() || car->second.ends.empty()) return std::nullopt;
    return car->second.ends.back();
  };
  const auto winner = std::find_if(entries.begin(), entries.end(), [](const Entry& entry) {
    return !entry.row.driver_name.empty();
  });
  const std::optional<int64_t> winner_end =
      winner == entries.end() ? std::nullopt : last_end(winner->key);
  for (Entry& entry : entries) {
    const std::optional<int64_t> end = last_end(entry.key);
    const int64_t best =
        entry.row.best_lap_ms > 0 ? entry.row.best_lap_ms : (end ? laps.at(entry.key).best : -1);
    const bool running = end && winner_end && *winner_end - *end <= best;
    entry.row.status = entry.disqualified ? "Disqualified" : running ? "Running" : "DNF";
  }
}

ResultSession Session(const JsonValue& root, SessionKind kind, std::string_view file_name) {
  ResultSession session;
  session.kind = kind;
  session.name = root["Type"].Text();
  session.track = root.TextOr("TrackName", "");
  session.started = StartedFromText(root.TextOr("Date", ""));
  if (session.started.empty()) session.started = StartedFromFileName(file_name);
  session.laps_led_known = root.Find("Laps").has_value();

  const std::map<CarKey, CarLaps> laps = LapsByCar(root);
  std::vector<Entry> entries = Entries(root, laps);
  SetStatuses(entries, laps);
  const std::map<CarKey, int> led = LapsLed(laps);
  std::vector<RankedRow> rows;
  for (Entry& entry : entries) {
    const auto car_led = led.find(entry.key);
    if (car_led != led.end()) entry.row.laps_led = static_cast<int16_t>(car_led->second);
    rows.push_back({0, std::move(entry.row)});  // Result[] is in finishing order
  }
  session.rows = RankCars(std::move(rows), kind, root["Result"]);
  return session;
}

bool Sniff(std::string_view bytes) {
  return LooksLikeJsonWith(bytes, {"TrackName", "Type", "Result"});
}

ResultFile Read(std::string_view bytes, std::string_view file_name) {
  const JsonDocument document(bytes);
  const JsonValue root = JsonValue::Root(document);
  // A server writes qualifying and race apart: the grid is in the folder.
  ResultFile file{kAssettoCorsaReader.name, "ac", {}, true};
  const std::string type = root["Type"].Text();
  if (type == "RACE") file.sessions.push_back(Session(root, SessionKind::kRace, file_name));
  if (type == "QUALIFY") {
    file.sessions.push_back(Session(root, SessionKind::kQualifying, file_name));
  }
  return file;
}

}  // namespace

const ResultReader kAssettoCorsaReader{"Assetto Corsa", Sniff, Read};

}  // namespace qm
