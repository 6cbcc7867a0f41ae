#include <algorithm>
#include <string>
#include <vector>

#include "readers/iracing_reader.h"
#include "readers/name_text.h"
#include "readers/reader_support.h"
#include "readers/result_json.h"

namespace qm {
namespace {

// iRacing keeps times in ten-thousandths of a second; -1 is none.
int64_t TenThousandthsToMs(int64_t value) {
  return value > 0 && value < INT64_MAX / 2 ? (value + 5) / 10 : -1;
}

bool IsQualifying(std::string_view type_name) {
  return type_name.find("Qualif") != std::string_view::npos;
}

std::string TrackOf(const JsonField& event) {
  const std::optional<JsonField> track = event.Optional("track");
  if (!track) return {};
  std::string name = NormaliseName(track->TextOr("track_name"));
  const std::string config = NormaliseName(track->TextOr("config_name"));
  if (!config.empty() && config != "N/A") name += " - " + config;
  return name;
}

RaceRow RowOf(const JsonField& result, SessionKind kind) {
  RaceRow row;
  row.driver_name = NormaliseName(result.Member("display_name").Text());
  row.driver_id = result.TextOr("cust_id");
  const int64_t start = result.WholeOr("starting_position", -1);
  if (start >= 0) {
    row.start_pos = CheckedInt16(start + 1, 1, "", result.path() + ".starting_position");
  }
  row.laps_run =
      CheckedInt16(result.Member("laps_complete").Whole(), 0, "", result.path() + ".laps_complete");
  if (kind == SessionKind::kRace) {
    row.laps_led =
        CheckedInt16(result.Member("laps_lead").Whole(), 0, "", result.path() + ".laps_lead");
    const std::string reason = NormaliseName(result.Member("reason_out").Text());
    row.status = reason == "Running" ? "Running" : reason;
  }
  row.car_class = NormaliseName(result.TextOr("car_class_name"));
  row.car = NormaliseName(result.TextOr("car_name"));
  const int64_t best =
      kind == SessionKind::kQualifying && result.WholeOr("best_qual_lap_time", -1) > 0
          ? result.WholeOr("best_qual_lap_time", -1)
          : result.WholeOr("best_lap_time", -1);
  row.best_lap_ms = TenThousandthsToMs(best);
  return row;
}

ResultSession ReadSession(const JsonField& session, SessionKind kind, const JsonField& event) {
  ResultSession read;
  read.kind = kind;
  read.name = NormaliseName(session.TextOr("simsession_name"));
  if (read.name.empty()) read.name = NormaliseName(session.Member("simsession_type_name").Text());
  read.track = TrackOf(event);
  read.started = StartedFromText(event.TextOr("start_time"));
  const JsonField results = session.Member("results");
  std::vector<RankedRow> rows;
  for (size_t index = 0; index < results.ArraySize(); ++index) {
    const JsonField result = results.Element(index);
    const int64_t finish = result.Member("finish_position").Whole();
    RankedRow ranked{CheckedInt16(finish + 1, 1, "", result.path() + ".finish_position"),
                     RowOf(result, kind)};
    if (kind == SessionKind::kQualifying && ranked.row.best_lap_ms < 0) {
      ranked.row.driver_name.clear();  // no time: not on the grid
    }
    read.has_grid = read.has_grid || ranked.row.start_pos > 0;
    rows.push_back(std::move(ranked));
  }
  read.rows = RankCars(std::move(rows), session.path());
  return read;
}

// The object that holds `session_results`: the document or its `data`.
JsonField EventOf(const JsonField& document) {
  if (document.Has("session_results")) return document;
  if (document.Has("data")) return document.Member("data");
  return document.Member("session_results");  // the message names what is missing
}

}  // namespace

bool SniffIracingJson(std::string_view bytes) {
  return LooksLikeJsonObject(bytes) && bytes.find("\"session_results\"") != std::string_view::npos;
}

ResultFile ReadIracingJson(std::string_view bytes, std::string_view /*file_name*/) {
  const nlohmann::json document = ParseResultJson(bytes);
  const JsonField event = EventOf(JsonField(document, ""));
  const JsonField sessions = event.Member("session_results");
  // The sessions in the order they ran: iRacing numbers the main event 0 and
  // the sessions before it (practice, qualifying, heats) below it.
  std::vector<std::pair<int64_t, JsonField>> ordered;
  for (size_t index = 0; index < sessions.ArraySize(); ++index) {
    const JsonField session = sessions.Element(index);
    ordered.emplace_back(session.WholeOr("simsession_number", 0), session);
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  ResultFile file{.format = "iRacing JSON", .id_scope = kIracingIdScope, .sessions = {}};
  for (const auto& [number, session] : ordered) {
    const std::string type_name = session.Member("simsession_type_name").Text();
    if (type_name == "Race") {
      file.sessions.push_back(ReadSession(session, SessionKind::kRace, event));
    } else if (IsQualifying(type_name)) {
      file.sessions.push_back(ReadSession(session, SessionKind::kQualifying, event));
    }
  }
  return file;
}

}  // namespace qm
