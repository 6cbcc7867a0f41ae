/*
 * Turns the text of an iRacing result CSV into sessions with ranked rows. ReadIracingCsv splits
 * the text into records through libcsv, looks for the record whose first field is "Fin Pos", takes
 * track and start time from the records above it, and reads those below it as one car each. Cells
 * are looked up by heading, not by position, and a bad cell is reported with the line its record
 * begins on. Rows are gathered apart from the sessions until the table ends, as RankCars takes a
 * session's rows all at once.
 */
#include <csv.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "readers/iracing_reader.h"
#include "readers/name_text.h"
#include "readers/reader_support.h"

namespace qm {
namespace {

constexpr std::string_view kResultsHeading = "Fin Pos";

struct CsvRecord {
  int line = 0;  // where the record begins, from 1
  std::vector<std::string> fields;
};

// libcsv hands over the fields one by one; the records collect here.
struct CsvCollector {
  std::vector<CsvRecord> records;
  CsvRecord current;
  int line = 1;

  static void OnField(void* text, size_t size, void* self) {
    auto& collector = *static_cast<CsvCollector*>(self);
    collector.current.fields.emplace_back(static_cast<const char*>(text), size);
  }
  static void OnRecordEnd(int /*terminator*/, void* self) {
    auto& collector = *static_cast<CsvCollector*>(self);
    collector.records.push_back(std::move(collector.current));
    collector.current = CsvRecord{};
  }
};

// Every record of the text, each with the line it begins on; blank lines
// are skipped. The text goes in a line at a time so that the line is known.
std::vector<CsvRecord> ReadRecords(std::string_view text) {
  csv_parser parser{};
  if (csv_init(&parser, CSV_APPEND_NULL) != 0) throw BadResultFile("out of memory");
  const std::unique_ptr<csv_parser, decltype(&csv_free)> owner(&parser, &csv_free);
  CsvCollector collector;
  while (!text.empty()) {
    const size_t line_end = text.find('\n');
    const std::string_view line =
        text.substr(0, line_end == std::string_view::npos ? text.size() : line_end + 1);
    // libcsv's state 0: no record begun, so one that begins here is on this line.
    if (parser.pstate == 0) collector.current.line = collector.line;
    // A count short of the line's size means that libcsv stopped at an error. A quoted field may
    // run over several lines: the parser keeps its state between the calls, and the record keeps
    // the line it began on.
    if (csv_parse(&parser, line.data(), line.size(), &CsvCollector::OnField,
                  &CsvCollector::OnRecordEnd, &collector) != line.size()) {
      throw BadResultFile("line " + std::to_string(collector.line) + ": " +
                          csv_strerror(csv_error(&parser)));
    }
    text.remove_prefix(line.size());
    ++collector.line;
  }
  // Ends the last record when the text has no line break after it; without this call it would be
  // lost.
  csv_fini(&parser, &CsvCollector::OnField, &CsvCollector::OnRecordEnd, &collector);
  return std::move(collector.records);
}

// The columns of the results table by their heading.
class Columns {
 public:
  explicit Columns(const CsvRecord& heading) {
    for (size_t column = 0; column < heading.fields.size(); ++column) {
      // emplace keeps the entry already there, so of two columns with the same heading the first
      // counts.
      index_.emplace(heading.fields[column], column);
    }
  }

  // `first` wins over `second` wherever the two columns stand. The empty default of `second` is
  // skipped, or it would match a column with a blank heading.
  std::optional<size_t> Find(std::string_view first, std::string_view second = {}) const {
    for (const std::string_view name : {first, second}) {
      const auto found = index_.find(std::string(name));
      if (!name.empty() && found != index_.end()) return found->second;
    }
    return std::nullopt;
  }

 private:
  std::map<std::string, size_t> index_;
};

// One record of the results table.
struct ResultRecord {
  // Both are borrowed, and the views handed out point into `record`, so it must outlive them.
  const CsvRecord& record;
  const Columns& columns;

  std::string Where() const { return "line " + std::to_string(record.line); }

  // Empty when the column is absent, when the record is too short to reach it, or when the cell is
  // blank; the caller cannot tell these apart.
  std::string_view Text(std::string_view name, std::string_view other = {}) const {
    const std::optional<size_t> column = columns.Find(name, other);
    return column && *column < record.fields.size() ? record.fields[*column] : std::string_view();
  }

  // Fails for an absent column or a record too short for it; a cell that is there but empty
  // passes.
  std::string_view Needed(std::string_view name, std::string_view other = {}) const {
    const std::optional<size_t> column = columns.Find(name, other);
    if (!column || *column >= record.fields.size()) ThrowBadField(Where(), name, "is missing");
    return record.fields[*column];
  }

  int64_t Whole(std::string_view name) const {
    const std::optional<int64_t> value = ParseWholeNumber(Needed(name));
    if (!value) ThrowBadField(Where(), name, "is not a whole number");
    return *value;
  }

  int16_t Count(std::string_view name, int64_t low) const {
    return CheckedInt16(Whole(name), low, Where(), name);
  }
};

RaceRow RowOf(const ResultRecord& result, SessionKind kind) {
  RaceRow row;
  row.driver_name = NormaliseName(result.Needed("Name", "Driver"));
  row.driver_id = std::string(result.Text("Cust ID", "Custid"));
  if (result.columns.Find("Start Pos")) {
    const std::optional<int64_t> start = ParseWholeNumber(result.Text("Start Pos"));
    // No number, or one of 0 or below, leaves start_pos as the new row has it instead of failing.
    if (start && *start > 0) row.start_pos = CheckedInt16(*start, 1, result.Where(), "Start Pos");
  }
  row.laps_run = result.Count("Laps Comp", 0);
  if (kind == SessionKind::kRace) {
    row.laps_led = result.Count("Laps Led", 0);
    row.status = NormaliseName(result.Needed("Out"));
  }
  row.car_class = NormaliseName(result.Text("Car Class"));
  row.car = NormaliseName(result.Text("Car"));
  row.best_lap_ms = ParseClockMs(
      result.Text(kind == SessionKind::kQualifying ? "Qualify Time" : "Fastest Lap Time"));
  if (kind == SessionKind::kQualifying && row.best_lap_ms < 0) {
    row.best_lap_ms = ParseClockMs(result.Text("Fastest Lap Time"));
  }
  return row;
}

// Finds the words anywhere in the name, in capitals only: "OPEN QUALIFY" is no race, "HEAT 1" and
// "RACE" are.
bool IsRaceSessionName(std::string_view name) {
  for (const std::string_view other : {"PRACTICE", "QUALIF", "WARMUP", "WARM UP"}) {
    if (name.find(other) != std::string_view::npos) return false;
  }
  return true;
}

// The event above the results table: a record of headings and one of values.
struct EventBlock {
  std::string track;
  std::string started;
};

EventBlock ReadEventBlock(const std::vector<CsvRecord>& records, size_t heading) {
  EventBlock event;
  // Fewer than two records above the table cannot be a pair of headings and values, so track and
  // start stay empty.
  if (heading < 2) return event;
  const Columns columns(records[0]);
  const ResultRecord values{records[1], columns};
  event.track = NormaliseName(values.Text("Track"));
  event.started = StartedFromText(values.Text("Start Time"));
  return event;
}

// Finds or adds the session of that name. `rows` grows together with file.sessions, so that one
// index serves both. The reference holds until the next session is added, which may move them all.
ResultSession& SessionNamed(ResultFile& file, std::vector<std::vector<RankedRow>>& rows,
                            const std::string& name) {
  for (size_t index = 0; index < file.sessions.size(); ++index) {
    if (file.sessions[index].name == name) return file.sessions[index];
  }
  ResultSession& session = file.sessions.emplace_back();
  session.name = name;
  session.kind = IsRaceSessionName(name) ? SessionKind::kRace : SessionKind::kQualifying;
  rows.emplace_back();
  return session;
}

}  // namespace

bool SniffIracingCsv(std::string_view bytes) {
  // The unquoted heading must stand at the start of a line, while the quoted one may stand
  // anywhere in these 64 KiB.
  const std::string_view head = bytes.substr(0, 64 * 1024);
  return head.find("\"Fin Pos\",") != std::string_view::npos ||
         head.find("\nFin Pos,") != std::string_view::npos || head.starts_with("Fin Pos,");
}

ResultFile ReadIracingCsv(std::string_view bytes, std::string_view /*file_name*/) {
  // Left in place, the byte-order mark would become part of the first field, and a table that
  // starts the file would not be found.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const std::vector<CsvRecord> records = ReadRecords(bytes);
  size_t heading = 0;
  while (heading < records.size() &&
         (records[heading].fields.empty() || records[heading].fields[0] != kResultsHeading)) {
    ++heading;
  }
  if (heading == records.size()) throw BadResultFile("Fin Pos is missing");
  const EventBlock event = ReadEventBlock(records, heading);
  const Columns columns(records[heading]);

  ResultFile file{.format = "iRacing CSV", .id_scope = kIracingIdScope, .sessions = {}};
  std::vector<std::vector<RankedRow>> rows;
  for (size_t index = heading + 1; index < records.size(); ++index) {
    const ResultRecord result{records[index], columns};
    if (result.Text(kResultsHeading).empty()) continue;  // a record of blanks
    std::string name = NormaliseName(result.Text("Session Name"));
    // A table without session names becomes one session, "RACE", which counts as a race.
    ResultSession& session = SessionNamed(file, rows, name.empty() ? "RACE" : name);
    session.track = event.track;
    session.started = event.started;
    RankedRow ranked{result.Count(kResultsHeading, 1), RowOf(result, session.kind)};
    session.has_grid = session.has_grid || ranked.row.start_pos > 0;
    rows[static_cast<size_t>(&session - file.sessions.data())].push_back(std::move(ranked));
  }
  for (size_t index = 0; index < file.sessions.size(); ++index) {
    ResultSession& session = file.sessions[index];
    session.rows = RankCars(std::move(rows[index]), session.kind, session.name);
  }
  return file;
}

}  // namespace qm
