// RaceRoom's dedicated server writes one JSON file per event: Sessions[] in
// the order they ran (Practice, Qualify, Race, Race2...), each with its
// Players[] and every player's laps with the position at the end of each.
#include <charconv>
#include <optional>

#include "readers/json_document.h"
#include "readers/name_text.h"
#include "readers/reader_support.h"
#include "readers/server_readers.h"

namespace qm {
namespace {

// "/Date(1589028832901+0000)/": milliseconds since 1970 in UTC.
std::string StampOfDotNetDate(std::string_view text) {
  // from_chars stops at the first character that is not a digit, so the zone after the
  // milliseconds is left unread. For the sample above, 1589028832901 / 1000 gives 1589028832,
  // which becomes "2020-05-09T12:53:52".
  const size_t open = text.find('(');
  if (open == std::string_view::npos) return "";
  int64_t ms = 0;
  const char* first = text.data() + open + 1;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), ms);
  if (error != std::errc() || end == first) return "";
  return StartedFromUnixSeconds(ms / 1000);
}

bool StatusIsOut(std::string_view status) {
  return status == "DidNotFinish" || status == "Disqualified" || status == "DidNotStart";
}

// Turns one entry of Players[] into a row. The position is the file's own here; RankCars renumbers
// the rows later.
RaceRow ReadPlayer(const JsonValue& player, SessionKind kind) {
  RaceRow row;
  row.finish_pos = player["Position"].Count16();
  row.driver_name = NormaliseName(player.TextOr("FullName", ""));
  const std::string username = NormaliseName(player.TextOr("Username", ""));
  // The login name stands in for a blank full name, because RankCars drops a row without a name as
  // an empty slot.
  if (row.driver_name.empty()) row.driver_name = username;
  const int64_t user_id = player.IntegerOr("UserId", 0);
  row.driver_id = user_id > 0 ? std::to_string(user_id) : username;
  row.car = NormaliseName(player.TextOr("Car", ""));
  const int64_t best = player.IntegerOr("BestLapTime", -1);
  // A time of zero or less means no time. The -1 matters in qualifying, where RankCars drops rows
  // whose best lap is negative.
  row.best_lap_ms = best > 0 ? best : -1;
  const int64_t total = player.IntegerOr("TotalTime", -1);
  row.total_time_ms = total > 0 ? total : -1;
  const std::optional<JsonValue> start = player.Find("StartPosition");
  if (start) row.start_pos = start->Count16();
  const std::string status = player.TextOr("FinishStatus", "");
  row.status = StatusIsOut(status) ? status : "Running";
  // Lap counts are read for races only, so RaceSessionLaps is not looked up for a qualifying
  // player.
  if (kind == SessionKind::kQualifying) return row;

  int laps_run = 0, laps_led = 0;
  for (const JsonValue& lap : player["RaceSessionLaps"].Elements()) {
    // A lap without a positive time counts neither as run nor as led.
    if (lap.IntegerOr("Time", -1) <= 0) continue;
    ++laps_run;
    if (lap.IntegerOr("Position", 0) == 1) ++laps_led;
  }
  const std::optional<int16_t> laps_fit = FitInt16(laps_run, 0);
  if (!laps_fit) player.ThrowBadResultFile("the player has too many laps");
  row.laps_run = *laps_fit;
  // The cast cannot overflow: laps_led is at most laps_run, which has just been shown to fit.
  row.laps_led = static_cast<int16_t>(laps_led);
  return row;
}

ResultSession ReadSession(const JsonValue& session_value, SessionKind kind) {
  ResultSession session;
  session.kind = kind;
  session.name = session_value["Type"].Text();
  const JsonValue players_value = session_value["Players"];
  std::vector<RankedRow> rows;
  for (const JsonValue& player : players_value.Elements()) {
    rows.push_back(ByFilePosition(ReadPlayer(player, kind)));
    // One player with the key is enough to mark the grid as known, and AssembleRaces then looks
    // for no qualifying session.
    if (player.Find("StartPosition")) session.has_grid = true;
  }
  session.rows = RankCars(std::move(rows), kind, players_value);
  return session;
}

bool Sniff(std::string_view bytes) { return LooksLikeJsonWith(bytes, {"Server", "Sessions"}); }

ResultFile Read(std::string_view bytes, std::string_view /*file_name*/) {
  const JsonDocument document(bytes);
  const JsonValue root = JsonValue::Root(document);
  ResultFile file{kRaceRoomReader.name, "raceroom", {}};
  const std::optional<JsonValue> start = root.Find("StartTime");
  // Time is consulted only when StartTime is absent, not when StartTime fails to parse. An empty
  // stamp is later filled from the file name, if that carries one.
  const std::string started = StampOfDotNetDate(start ? start->Text() : root.TextOr("Time", ""));
  const std::string track = root.TextOr("Track", "");
  bool first_race = true;
  for (const JsonValue& session_value : root["Sessions"].Elements()) {
    const std::string type = session_value["Type"].Text();
    const SessionKind kind =
        type.starts_with("Race") ? SessionKind::kRace : SessionKind::kQualifying;
    // Practice and other types are skipped here, after kind has provisionally called them
    // qualifying.
    if (!type.starts_with("Race") && !type.starts_with("Qualify")) continue;
    ResultSession session = ReadSession(session_value, kind);
    session.track = track;
    session.started = started;
    // Without start positions, only the first race starts in qualifying order.
    if (kind == SessionKind::kRace && !first_race) session.has_grid = true;
    // Cleared only after the test above, so the first race can still take its grid from
    // qualifying.
    if (kind == SessionKind::kRace) first_race = false;
    file.sessions.push_back(std::move(session));
  }
  return file;
}

}  // namespace

const ResultReader kRaceRoomReader{"RaceRoom", Sniff, Read};

}  // namespace qm
