/*
 * Turns the JSON of an iRacing event into sessions with ranked rows. ReadIracingJson finds the
 * object that holds the sessions, sorts them by number, keeps those of type "Race" or with
 * "Qualif" in the type, and passes over the rest. ReadSession fills one of them, car by car
 * through RowOf, and hands the rows to RankCars. The JsonValues used on the way point into the
 * JsonDocument, so it must live until the reading is done.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "readers/iracing_reader.h"
#include "readers/json_document.h"
#include "readers/name_text.h"
#include "readers/reader_support.h"

namespace qm {
namespace {

// iRacing keeps times in ten-thousandths of a second; -1 is none.
int64_t TenThousandthsToMs(int64_t value) {
  // Rounds to the nearest millisecond: 912345 gives (912345 + 5) / 10 = 91235. The upper bound
  // keeps the addition from overflowing.
  return value > 0 && value < INT64_MAX / 2 ? (value + 5) / 10 : -1;
}

bool IsQualifying(std::string_view type_name) {
  return type_name.find("Qualif") != std::string_view::npos;
}

std::string TrackOf(const JsonValue& event) {
  const std::optional<JsonValue> track = event.Find("track");
  if (!track) return {};
  std::string name = NormaliseName(track->TextOr("track_name", ""));
  const std::string config = NormaliseName(track->TextOr("config_name", ""));
  // Gives "name - config"; the text "N/A" counts as no configuration.
  if (!config.empty() && config != "N/A") name += " - " + config;
  return name;
}

RaceRow RowOf(const JsonValue& result, SessionKind kind) {
  RaceRow row;
  row.driver_name = NormaliseName(result["display_name"].Text());
  // TextOr also takes whole numbers, so an id written as a number comes out as its digits.
  row.driver_id = result.TextOr("cust_id", "");
  // iRacing numbers positions from 0, the season from 1; -1 is none.
  const std::optional<JsonValue> start = result.Find("starting_position");
  // 0 becomes 1. A -1 must be held back here, since -1 + 1 = 0 is below the low bound of 1 and
  // would fail the whole file.
  if (start && start->Integer() >= 0) row.start_pos = start->Count16(1, 1);
  row.laps_run = result["laps_complete"].Count16();
  if (kind == SessionKind::kRace) {
    row.laps_led = result["laps_lead"].Count16();
    const std::string reason = NormaliseName(result["reason_out"].Text());
    row.status = reason == "Running" ? "Running" : reason;
  }
  row.car_class = NormaliseName(result.TextOr("car_class_name", ""));
  row.car = NormaliseName(result.TextOr("car_name", ""));
  const int64_t best =
      kind == SessionKind::kQualifying && result.IntegerOr("best_qual_lap_time", -1) > 0
          ? result.IntegerOr("best_qual_lap_time", -1)
          : result.IntegerOr("best_lap_time", -1);
  row.best_lap_ms = TenThousandthsToMs(best);
  return row;
}

ResultSession ReadSession(const JsonValue& session, SessionKind kind, const JsonValue& event) {
  ResultSession read;
  read.kind = kind;
  read.name = NormaliseName(session.TextOr("simsession_name", ""));
  if (read.name.empty()) read.name = NormaliseName(session["simsession_type_name"].Text());
  read.track = TrackOf(event);
  read.started = StartedFromText(event.TextOr("start_time", ""));
  const JsonValue results = session["results"];
  std::vector<RankedRow> rows;
  for (const JsonValue& result : results.Elements()) {
    // Unlike the start, a finish position is required: a missing one or -1 fails.
    RankedRow ranked{result["finish_position"].Count16(1, 1), RowOf(result, kind)};
    read.has_grid = read.has_grid || ranked.row.start_pos > 0;
    rows.push_back(std::move(ranked));
  }
  read.rows = RankCars(std::move(rows), kind, results);
  return read;
}

// The object that holds `session_results`: the document or its `data`.
JsonValue EventOf(const JsonValue& root) {
  // With neither member present the root is returned, and the lookup of `session_results` in
  // ReadIracingJson then reports it as missing.
  if (!root.Find("session_results")) {
    if (const std::optional<JsonValue> data = root.Find("data")) return *data;
  }
  return root;
}

}  // namespace

bool SniffIracingJson(std::string_view bytes) {
  return LooksLikeJsonWith(bytes, {"session_results"});
}

ResultFile ReadIracingJson(std::string_view bytes, std::string_view /*file_name*/) {
  const JsonDocument document(bytes);
  const JsonValue event = EventOf(JsonValue::Root(document));
  // The sessions in the order they ran: iRacing numbers the main event 0 and
  // the sessions before it (practice, qualifying, heats) below it.
  std::vector<std::pair<int64_t, JsonValue>> ordered;
  for (const JsonValue& session : event["session_results"].Elements()) {
    // A session without a number counts as 0; the stable sort keeps sessions of equal number in
    // file order.
    ordered.emplace_back(session.IntegerOr("simsession_number", 0), session);
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  ResultFile file{.format = "iRacing JSON", .id_scope = kIracingIdScope, .sessions = {}};
  for (const auto& [number, session] : ordered) {
    const std::string type_name = session["simsession_type_name"].Text();
    if (type_name == "Race") {
      file.sessions.push_back(ReadSession(session, SessionKind::kRace, event));
    } else if (IsQualifying(type_name)) {
      file.sessions.push_back(ReadSession(session, SessionKind::kQualifying, event));
    }
  }
  return file;
}

}  // namespace qm
