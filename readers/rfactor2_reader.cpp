#include "readers/rfactor2_reader.h"

#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "readers/name_text.h"
#include "readers/reader_support.h"

namespace qm {
namespace {

constexpr std::string_view kRootElement = "rFactorXML";
constexpr std::string_view kRootEnd = "</rFactorXML>";

std::string Where(const pugi::xml_node& node) {
  return "offset " + std::to_string(node.offset_debug());
}

bool IsSessionNamed(std::string_view element, std::string_view stem) {
  if (!element.starts_with(stem)) return false;
  element.remove_prefix(stem.size());
  return element.find_first_not_of("0123456789") == std::string_view::npos;
}

// One <Driver> element, its children read once (a car's <Lap> elements
// outnumber its other fields), and the path that names it in messages.
class DriverNode {
 public:
  DriverNode(const pugi::xml_node& node, std::string path) : node_(node), path_(std::move(path)) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      (std::string_view(child.name()) == "Lap" ? laps_ : fields_).push_back(child);
    }
  }

  const pugi::xml_node& node() const { return node_; }
  const std::vector<pugi::xml_node>& laps() const { return laps_; }

  // The first child element of that name; a null node when there is none.
  pugi::xml_node Child(std::string_view name) const {
    for (const pugi::xml_node& field : fields_) {
      if (name == field.name()) return field;
    }
    return {};
  }

  std::string_view Text(std::string_view name) const { return Child(name).text().get(); }

  std::string_view Needed(std::string_view name) const {
    const pugi::xml_node child = Child(name);
    if (!child) ThrowBadField(Where(node_), Field(name), "is missing");
    return child.text().get();
  }

  int16_t Count(std::string_view name, int64_t low) const {
    const std::optional<int64_t> value = ParseWholeNumber(Needed(name));
    if (!value) ThrowBadField(Where(Child(name)), Field(name), "is not a whole number");
    return CheckedInt16(*value, low, Where(Child(name)), Field(name));
  }

  int64_t Ms(std::string_view name) const {
    const std::optional<double> seconds = ParseSeconds(Text(name));
    return seconds ? SecondsToMs(*seconds) : -1;
  }

  std::string Field(std::string_view name) const { return path_ + "." + std::string(name); }

 private:
  pugi::xml_node node_;
  std::string path_;
  std::vector<pugi::xml_node> fields_;
  std::vector<pugi::xml_node> laps_;
};

std::string StatusOf(const DriverNode& driver) {
  const std::string_view finish = driver.Needed("FinishStatus");
  if (finish == "Finished Normally") return "Running";
  const std::string reason = NormaliseName(driver.Text("DNFReason"));
  return reason.empty() ? NormaliseName(finish) : reason;
}

RaceRow RowOf(const DriverNode& driver, SessionKind kind) {
  RaceRow row;
  row.driver_name = NormaliseName(driver.Needed("Name"));
  row.laps_run = driver.Count("Laps", 0);
  if (driver.Child("GridPos")) row.start_pos = driver.Count("GridPos", 0);
  row.status = kind == SessionKind::kRace ? StatusOf(driver) : "";
  row.car_class = NormaliseName(driver.Text("CarClass"));
  row.team = NormaliseName(driver.Text("TeamName"));
  row.car = NormaliseName(driver.Text("VehName"));
  row.best_lap_ms = driver.Ms("BestLapTime");
  if (kind == SessionKind::kRace) row.total_time_ms = driver.Ms("FinishTime");
  return row;
}

// When each lap of a car ended, by lap number: at the next lap's start
// (`et`), else at its own start plus its time, else, for the last lap, at
// the car's finish time.
std::map<int64_t, double> LapEnds(const DriverNode& driver) {
  std::map<int64_t, double> ends;
  std::optional<int64_t> previous_lap;
  double previous_time = 0;
  std::optional<double> previous_start;
  for (const pugi::xml_node& lap : driver.laps()) {
    const std::optional<int64_t> number = ParseWholeNumber(lap.attribute("num").value());
    const std::optional<double> start = ParseSeconds(lap.attribute("et").value());
    if (!number) continue;
    if (previous_lap && start) ends[*previous_lap] = *start;
    previous_lap = number;
    previous_start = start;
    previous_time = ParseSeconds(lap.text().get()).value_or(-1);
  }
  if (previous_lap && previous_start && previous_time > 0) {
    ends[*previous_lap] = *previous_start + previous_time;
  } else if (previous_lap) {
    const std::optional<double> finish = ParseSeconds(driver.Text("FinishTime"));
    if (finish && *finish > 0) ends[*previous_lap] = *finish;
  }
  return ends;
}

// Lap n was led by the car that completed it first; ties go to the car
// written first. Empty slots lead nothing.
void CountLapsLed(const std::vector<DriverNode>& cars, std::vector<RankedRow>& rows,
                  const std::string& session) {
  std::map<int64_t, std::pair<double, size_t>> leaders;
  for (size_t car = 0; car < cars.size(); ++car) {
    if (rows[car].row.driver_name.empty()) continue;
    for (const auto& [lap, end] : LapEnds(cars[car])) {
      const auto found = leaders.find(lap);
      if (found == leaders.end() || end < found->second.first) leaders[lap] = {end, car};
    }
  }
  std::vector<int64_t> led(cars.size(), 0);
  for (const auto& [lap, leader] : leaders) ++led[leader.second];
  for (size_t car = 0; car < cars.size(); ++car) {
    rows[car].row.laps_led =
        CheckedInt16(led[car], 0, Where(cars[car].node()), session + ".LapsLed");
  }
}

std::string StartedOf(const pugi::xml_node& session, const pugi::xml_node& results) {
  for (const pugi::xml_node& node : {session, results}) {
    std::string started = StartedFromText(node.child("TimeString").text().get());
    if (started.empty()) {
      const std::optional<int64_t> seconds = ParseWholeNumber(node.child("DateTime").text().get());
      if (seconds) started = StartedFromUnixSeconds(*seconds);
    }
    if (!started.empty()) return started;
  }
  return {};
}

ResultSession ReadSession(const pugi::xml_node& node, SessionKind kind, const std::string& track,
                          const pugi::xml_node& results) {
  ResultSession session;
  session.kind = kind;
  session.name = node.name();
  session.track = track;
  session.started = StartedOf(node, results);
  std::vector<DriverNode> cars;
  std::vector<RankedRow> rows;
  bool has_laps = false;
  for (const pugi::xml_node driver : node.children("Driver")) {
    const DriverNode& entry =
        cars.emplace_back(driver, session.name + ".Driver[" + std::to_string(cars.size()) + "]");
    RankedRow ranked{entry.Count("Position", 1), RowOf(entry, kind)};
    session.has_grid = session.has_grid || ranked.row.start_pos > 0;
    has_laps = has_laps || !entry.laps().empty();
    rows.push_back(std::move(ranked));
  }
  session.laps_led_known = has_laps && kind == SessionKind::kRace;
  if (session.laps_led_known) CountLapsLed(cars, rows, session.name);
  session.rows = RankCars(std::move(rows), kind, session.name);
  return session;
}

pugi::xml_document Parse(std::string_view bytes) {
  // What follows the root element is not read: real files carry bytes there.
  const size_t root_end = bytes.find(kRootEnd);
  if (root_end != std::string_view::npos) bytes = bytes.substr(0, root_end + kRootEnd.size());
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
  if (!parsed) {
    throw BadResultFile("offset " + std::to_string(parsed.offset) + ": not XML (" +
                        parsed.description() + ")");
  }
  return document;
}

}  // namespace

bool SniffRfactor2(std::string_view bytes) {
  return bytes.substr(0, 4096).find(std::string("<") + std::string(kRootElement)) !=
         std::string_view::npos;
}

ResultFile ReadRfactor2(std::string_view bytes, std::string_view /*file_name*/) {
  const pugi::xml_document document = Parse(bytes);
  const pugi::xml_node root = document.child(kRootElement.data());
  if (!root) throw BadResultFile("offset 0: rFactorXML is missing");
  const std::string_view version = root.attribute("version").value();
  if (!version.empty() && !version.starts_with("1.")) {
    ThrowBadField(Where(root), "rFactorXML.version", "is unknown (" + std::string(version) + ")");
  }
  const pugi::xml_node results = root.child("RaceResults");
  if (!results) ThrowBadField(Where(root), "rFactorXML.RaceResults", "is missing");
  std::string track = NormaliseName(results.child("TrackCourse").text().get());
  if (track.empty()) track = NormaliseName(results.child("TrackVenue").text().get());

  ResultFile file{.format = "rFactor 2", .id_scope = "", .sessions = {}};
  for (const pugi::xml_node node : results.children()) {
    if (IsSessionNamed(node.name(), "Race")) {
      file.sessions.push_back(ReadSession(node, SessionKind::kRace, track, results));
    } else if (IsSessionNamed(node.name(), "Qualify")) {
      file.sessions.push_back(ReadSession(node, SessionKind::kQualifying, track, results));
    }
  }
  return file;
}

}  // namespace qm
