// Assetto Corsa Competizione's server writes one JSON file per session, in
// UTF-16LE (results/191003_235558_R.json; some tools resave it as UTF-8):
// sessionResult.leaderBoardLines[] in finishing order and every lap in laps[]
// by car. A car's n-th lap is its n-th entry; lap n was led by the car whose
// first n laps took the least time in all.
#include <algorithm>
#include <map>
#include <optional>

#include "readers/json_document.h"
#include "readers/name_text.h"
#include "readers/reader_support.h"
#include "readers/server_readers.h"

namespace qm {
namespace {

// The server's "no time".
constexpr int64_t kNoTime = INT32_MAX;

int64_t TimeOrUnknown(int64_t ms) { return ms > 0 && ms < kNoTime ? ms : -1; }

// Each car's laps run so far after each of its laps, by carId.
std::map<int64_t, std::vector<int64_t>> LapEndsByCar(const JsonValue& laps) {
  std::map<int64_t, std::vector<int64_t>> ends;
  for (const JsonValue& lap : laps.Elements()) {
    std::vector<int64_t>& car = ends[lap["carId"].Integer()];
    if (!FitInt16(static_cast<int64_t>(car.size()) + 1, 0))
      lap.ThrowBadResultFile("a car has too many laps");
    // Clamped so that no sum of 32767 laps overflows.
    const int64_t time = std::clamp(lap["laptime"].Integer(), int64_t{0}, int64_t{1} << 40);
    car.push_back((car.empty() ? 0 : car.back()) + time);
  }
  return ends;
}

std::map<int64_t, int> LapsLed(const std::map<int64_t, std::vector<int64_t>>& ends_by_car) {
  std::vector<std::vector<int64_t>> ends;
  for (const auto& [car, car_ends] : ends_by_car) ends.push_back(car_ends);
  const std::vector<int> led = LapsLedByFirstToComplete(ends);
  std::map<int64_t, int> by_car;
  size_t index = 0;
  for (const auto& [car, car_ends] : ends_by_car) by_car[car] = led[index++];
  return by_car;
}

// One line of the leader board as a row; nullopt for a named car that did
// not take part (no lap and no race time).
std::optional<RaceRow> LineRow(const JsonValue& line, const std::map<int64_t, int>& led,
                               const std::map<int64_t, std::vector<int64_t>>& ends) {
  const JsonValue car = line["car"];
  const int64_t car_id = car["carId"].Integer();
  const JsonValue driver = line["currentDriver"];
  const JsonValue timing = line["timing"];
  RaceRow row;
  row.driver_name =
      NormaliseName(driver.TextOr("firstName", "") + " " + driver.TextOr("lastName", ""));
  row.driver_id = driver.TextOr("playerId", "");
  row.team = NormaliseName(car.TextOr("teamName", ""));
  row.car_class = NormaliseName(car.TextOr("carGroup", ""));
  row.laps_run = timing["lapCount"].Count16();
  row.best_lap_ms = TimeOrUnknown(timing.IntegerOr("bestLap", -1));
  row.total_time_ms = TimeOrUnknown(timing.IntegerOr("totalTime", -1));
  row.status = row.laps_run > 0 ? "Running" : "DNF";
  const auto car_led = led.find(car_id);
  if (car_led != led.end()) row.laps_led = static_cast<int16_t>(car_led->second);
  const bool has_laps = row.laps_run > 0 || ends.count(car_id) > 0;
  if (!row.driver_name.empty() && !has_laps && row.total_time_ms < 0) return std::nullopt;
  return row;
}

ResultSession Session(const JsonValue& root, SessionKind kind, std::string_view file_name) {
  ResultSession session;
  session.kind = kind;
  session.name = root["sessionType"].Text();
  session.track = root.TextOr("trackName", "");
  session.started = StartedFromFileName(file_name);
  const std::optional<JsonValue> laps = root.Find("laps");
  session.laps_led_known = laps.has_value();
  const std::map<int64_t, std::vector<int64_t>> ends =
      laps ? LapEndsByCar(*laps) : std::map<int64_t, std::vector<int64_t>>();
  const std::map<int64_t, int> led = LapsLed(ends);

  const JsonValue lines = root["sessionResult"]["leaderBoardLines"];
  std::vector<RankedRow> rows;
  for (const JsonValue& line : lines.Elements()) {
    std::optional<RaceRow> row = LineRow(line, led, ends);
    if (row) rows.push_back({0, std::move(*row)});  // the lines are in finishing order
  }
  session.rows = RankCars(std::move(rows), kind, lines);
  return session;
}

bool Sniff(std::string_view bytes) {
  return LooksLikeJsonWith(bytes, {"sessionType", "trackName"});
}

ResultFile Read(std::string_view bytes, std::string_view file_name) {
  const JsonDocument document(bytes);
  const JsonValue root = JsonValue::Root(document);
  // A server writes qualifying and race apart: the grid is in the folder.
  ResultFile file{kAccReader.name, "acc", {}, true};
  const std::string type = root["sessionType"].Text();
  if (type.starts_with('R')) file.sessions.push_back(Session(root, SessionKind::kRace, file_name));
  if (type.starts_with('Q')) {
    file.sessions.push_back(Session(root, SessionKind::kQualifying, file_name));
  }
  return file;
}

}  // namespace

const ResultReader kAccReader{"ACC", Sniff, Read};

}  // namespace qm
