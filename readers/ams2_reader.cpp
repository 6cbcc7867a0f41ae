// Automobilista 2's dedicated server keeps every session it ran in one file
// (sms_stats_data.json): comment lines, then stats.history[], one entry per
// lobby with its stages (practice1, qualifying1, race1, race2...), each with
// its results and, when the server logs them, its events, among them one
// "Lap" event per lap with the car's position when the lap ended.
#include <algorithm>
#include <map>
#include <optional>

#include "readers/json_document.h"
#include "readers/name_text.h"
#include "readers/reader_support.h"
#include "readers/server_readers.h"

namespace qm {
namespace {

// The stats add-on's version from the comment lines at the top
// ("// Persistent data for addon 'sms_stats', addon version 2.0"); "" when
// they do not say.
std::string AddonVersion(std::string_view bytes) {
  constexpr std::string_view kMark = "addon version ";
  while (bytes.starts_with("//")) {
    const std::string_view line = bytes.substr(0, bytes.find('\n'));
    const size_t mark = line.find(kMark);
    if (mark != std::string_view::npos) {
      std::string_view version = line.substr(mark + kMark.size());
      return std::string(version.substr(0, version.find_first_of(" \r")));
    }
    bytes.remove_prefix(std::min(bytes.size(), line.size() + 1));
  }
  return "";
}

// A car of a stage: the driver's slot in the lobby and in the session.
using CarKey = std::pair<int64_t, int64_t>;

CarKey KeyOf(const JsonValue& value) {
  return {value.IntegerOr("refid", 0), value.IntegerOr("participantid", -1)};
}

struct LapsLed {
  bool known = false;
  std::map<CarKey, int> by_car;
};

LapsLed CountLapsLed(const JsonValue& stage) {
  LapsLed led;
  const std::optional<JsonValue> events = stage.Find("events");
  if (!events) return led;
  for (const JsonValue& event : events->Elements()) {
    if (event.TextOr("event_name", "") != "Lap") continue;
    led.known = true;
    if (event["attributes"].IntegerOr("RacePosition", 0) == 1) ++led.by_car[KeyOf(event)];
  }
  return led;
}

std::map<std::string, std::string> SteamIds(const JsonValue& entry) {
  std::map<std::string, std::string> ids;
  const std::optional<JsonValue> members = entry.Find("members");
  if (!members) return ids;
  for (const auto& [refid, member] : members->Members()) {
    const std::string steam_id = member.TextOr("steamid", "");
    if (!steam_id.empty() && steam_id != "0") ids[refid] = steam_id;
  }
  return ids;
}

RaceRow ReadResult(const JsonValue& result, const LapsLed& led,
                   const std::map<std::string, std::string>& steam_ids) {
  const JsonValue attributes = result["attributes"];
  RaceRow row;
  row.finish_pos = attributes["RacePosition"].Count16();
  row.driver_name = NormaliseName(result.TextOr("name", ""));
  const auto steam_id = steam_ids.find(std::to_string(KeyOf(result).first));
  if (steam_id != steam_ids.end()) row.driver_id = steam_id->second;
  row.laps_run = attributes["Lap"].Count16();
  const std::string state = attributes.TextOr("State", "");
  row.status = state == "Finished" ? "Running" : state.empty() ? "DNF" : state;
  const int64_t best = attributes.IntegerOr("FastestLapTime", -1);
  row.best_lap_ms = best > 0 ? best : -1;
  const int64_t total = attributes.IntegerOr("TotalTime", -1);
  row.total_time_ms = total > 0 ? total : -1;
  const auto car_led = led.by_car.find(KeyOf(result));
  if (car_led != led.by_car.end()) {
    const std::optional<int16_t> led_fit = FitInt16(car_led->second, 0);
    if (!led_fit) result.ThrowBadResultFile("the car led too many laps");
    row.laps_led = *led_fit;
  }
  return row;
}

ResultSession ReadStage(const JsonValue& stage, SessionKind kind,
                        const std::map<std::string, std::string>& steam_ids) {
  ResultSession session;
  session.kind = kind;
  const LapsLed led = CountLapsLed(stage);
  session.laps_led_known = led.known;
  const JsonValue results_value = stage["results"];
  std::vector<RankedRow> rows;
  for (const JsonValue& result : results_value.Elements()) {
    rows.push_back(ByFilePosition(ReadResult(result, led, steam_ids)));
  }
  session.rows = RankCars(std::move(rows), kind, results_value);
  return session;
}

// The race and qualifying stages of one history entry, in the order they ran.
void ReadEntry(const JsonValue& entry, int64_t index, ResultFile& file) {
  const std::optional<JsonValue> stages_value = entry.Find("stages");
  if (!stages_value) return;
  std::vector<std::pair<std::string, JsonValue>> stages = stages_value->Members();
  std::stable_sort(stages.begin(), stages.end(), [](const auto& a, const auto& b) {
    return a.second.IntegerOr("start_time", 0) < b.second.IntegerOr("start_time", 0);
  });
  const std::map<std::string, std::string> steam_ids = SteamIds(entry);
  for (const auto& [name, stage] : stages) {
    const bool race = name.starts_with("race");
    if (!race && !name.starts_with("qualifying")) continue;
    ResultSession session =
        ReadStage(stage, race ? SessionKind::kRace : SessionKind::kQualifying, steam_ids);
    // The history's index tells apart the race1 of every lobby in the file.
    session.name = std::to_string(entry.IntegerOr("index", index)) + " " + name;
    const int64_t start = stage.IntegerOr("start_time", entry.IntegerOr("start_time", 0));
    if (start > 0) session.started = StartedFromUnixSeconds(start);
    file.sessions.push_back(std::move(session));
  }
}

bool Sniff(std::string_view bytes) { return LooksLikeJsonWith(bytes, {"stats", "history"}); }

ResultFile Read(std::string_view bytes, std::string_view /*file_name*/) {
  const std::string version = AddonVersion(bytes.substr(0, 4096));
  if (!version.empty() && !version.starts_with("2.")) {
    throw BadResultFile("offset 0: sms_stats version " + version + " is not known");
  }
  const JsonDocument document(bytes);
  ResultFile file{kAms2Reader.name, "ams2", {}};
  const std::vector<JsonValue> history = JsonValue::Root(document)["stats"]["history"].Elements();
  for (size_t index = 0; index < history.size(); ++index) {
    ReadEntry(history[index], static_cast<int64_t>(index + 1), file);
  }
  return file;
}

}  // namespace

const ResultReader kAms2Reader{"Automobilista 2", Sniff, Read};

}  // namespace qm
