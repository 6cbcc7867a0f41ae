/*
 * Reads a result XML into one ResultSession per race or qualifying element, in document order.
 * ReadRfactor2 parses the tree, checks the root and hands each session element to ReadSession,
 * which builds a DriverNode and a row for each car. For a race with laps, CountLapsLed then
 * compares the cars' lap ends, and RankCars makes the final rows. Nodes and text views point into
 * the parsed document, so they may be used only while it lives. Missing or malformed required
 * fields throw, with the offset and path of the element.
 */
#include "readers/rfactor2_reader.h"

#include <algorithm>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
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

// The stem alone or followed by digits matches: "Race" and "Race2" do, "RaceResults" does not.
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

  // pugixml gives an empty text for a null node, so a missing field and an empty one look the same
  // here; Needed tells them apart.
  std::string_view Text(std::string_view name) const { return Child(name).text().get(); }

  // Throws for a missing element, but an empty one passes and gives "". That is how a slot with an
  // empty Name gets through to CountLapsLed, which skips it.
  std::string_view Needed(std::string_view name) const {
    const pugi::xml_node child = Child(name);
    if (!child) ThrowBadField(Where(node_), Field(name), "is missing");
    return child.text().get();
  }

  // Three refusals in turn: missing, not a whole number, outside `low` to the int16_t limit. The
  // last two give the offset of the field itself, the first that of the driver, as there is no
  // field to point at.
  int16_t Count(std::string_view name, int64_t low) const {
    const std::optional<int64_t> value = ParseWholeNumber(Needed(name));
    if (!value) ThrowBadField(Where(Child(name)), Field(name), "is not a whole number");
    const std::optional<int16_t> count = FitInt16(*value, low);
    if (!count) ThrowBadField(Where(Child(name)), Field(name), OutOfRange(*value));
    return *count;
  }

  // -1 stands for no time, so an optional field that is missing or unreadable does not fail the
  // file.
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

// The reason for retiring, when given, is preferred to the bare finish status. A normal finish
// becomes "Running" whatever DNFReason says.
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
  // GridPos may be missing, which leaves the row's default; a 0 is accepted too but does not count
  // as a grid in ReadSession.
  if (driver.Child("GridPos")) row.start_pos = driver.Count("GridPos", 0);
  // FinishStatus is required by StatusOf, so it is asked for in races alone and a qualifying
  // session may lack it.
  row.status = kind == SessionKind::kRace ? StatusOf(driver) : "";
  row.car_class = NormaliseName(driver.Text("CarClass"));
  row.team = NormaliseName(driver.Text("TeamName"));
  row.car = NormaliseName(driver.Text("VehName"));
  row.best_lap_ms = driver.Ms("BestLapTime");
  if (kind == SessionKind::kRace) row.total_time_ms = driver.Ms("FinishTime");
  return row;
}

// When a lap of a car ended.
struct LapEnd {
  int64_t lap = 0;
  double end = 0;
};

// When each lap of a car ended, by lap number (a number written twice: its
// last lap): at the next lap's start (`et`), else at its own start plus its
// time, else, for the last lap, at the car's finish time.
std::vector<LapEnd> LapEnds(const DriverNode& driver) {
  std::vector<LapEnd> ends;
  std::optional<int64_t> previous_lap;
  std::optional<double> previous_start;
  pugi::xml_node previous_node;
  // Works one lap behind: the start of a lap closes the lap before it. Laps 1, 2 and 3 with `et`
  // 10, 100 and 190 give lap 1 the end 100 and lap 2 the end 190; lap 3 is still open after the
  // loop.
  for (const pugi::xml_node& lap : driver.laps()) {
    const std::optional<int64_t> number = ParseWholeNumber(lap.attribute("num").value());
    if (!number) continue;
    const std::optional<double> start = ParseSeconds(lap.attribute("et").value());
    if (previous_lap && start) ends.push_back({*previous_lap, *start});
    previous_lap = number;
    previous_start = start;
    previous_node = lap;
  }
  if (previous_lap) {
    // An unreadable lap time becomes -1 and fails the test below, so the finish time is tried
    // instead. With a start of 190 and a time of 89.5 the last lap ends at 279.5.
    const double time = ParseSeconds(previous_node.text().get()).value_or(-1);
    if (previous_start && time > 0) {
      ends.push_back({*previous_lap, *previous_start + time});
    } else if (const std::optional<double> finish = ParseSeconds(driver.Text("FinishTime"));
               finish && *finish > 0) {
      ends.push_back({*previous_lap, *finish});
    }
  }
  const auto by_lap = [](const LapEnd& a, const LapEnd& b) { return a.lap < b.lap; };
  if (!std::is_sorted(ends.begin(), ends.end(), by_lap)) {
    // The sort must be stable: laps of the same number have to stay in written order for the step
    // below to find the later one.
    std::stable_sort(ends.begin(), ends.end(), by_lap);
  }
  // Of a number written twice, the later lap counts.
  const auto last = std::unique(ends.rbegin(), ends.rend(),
                                [](const LapEnd& a, const LapEnd& b) { return a.lap == b.lap; });
  // Run backwards, unique keeps the last written of equal numbers and gathers the kept laps at the
  // back; last.base() is where they begin. Laps 1, 2, 2, 3 become 1, second 2, 3 after one
  // leftover at the front is erased.
  ends.erase(ends.begin(), last.base());
  return ends;
}

// Lap n was led by the car that completed it first; ties go to the car
// written first. Empty slots lead nothing.
void CountLapsLed(const std::vector<DriverNode>& cars, std::vector<RankedRow>& rows,
                  const std::string& session) {
  // Lap number to the earliest end so far and the index of the car that set it.
  std::unordered_map<int64_t, std::pair<double, size_t>> leaders;
  for (size_t car = 0; car < cars.size(); ++car) {
    if (rows[car].row.driver_name.empty()) continue;
    for (const LapEnd& end : LapEnds(cars[car])) {
      const auto [found, fresh] = leaders.try_emplace(end.lap, end.end, car);
      // Strictly less, with cars visited in written order, is what gives a tie to the first. If
      // car 0 ends lap 5 at 500.2 and car 1 at 499.8, car 1 takes the lap.
      if (!fresh && end.end < found->second.first) found->second = {end.end, car};
    }
  }
  std::vector<int64_t> led(cars.size(), 0);
  for (const auto& [lap, leader] : leaders) ++led[leader.second];
  // Runs over all cars, so one that led nothing gets an explicit 0.
  for (size_t car = 0; car < cars.size(); ++car) {
    const std::optional<int16_t> laps_led = FitInt16(led[car], 0);
    if (!laps_led) {
      ThrowBadField(Where(cars[car].node()), session + ".LapsLed", OutOfRange(led[car]));
    }
    rows[car].row.laps_led = *laps_led;
  }
}

std::string StartedOf(const pugi::xml_node& session, const pugi::xml_node& results) {
  // The session's own time comes before that of the whole results, since one file may hold several
  // sessions. Within an element the written TimeString is preferred, and DateTime is used when
  // that gives no stamp.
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
    // The size is read before the car is added, so paths count from 0: the first is
    // "Race.Driver[0]". The reference holds until the next emplace_back may move the vector, so it
    // is not kept beyond this round.
    const DriverNode& entry =
        cars.emplace_back(driver, session.name + ".Driver[" + std::to_string(cars.size()) + "]");
    RankedRow ranked{entry.Count("Position", 1), RowOf(entry, kind)};
    // One car with a grid position above 0 is enough for the session to have a grid.
    session.has_grid = session.has_grid || ranked.row.start_pos > 0;
    has_laps = has_laps || !entry.laps().empty();
    rows.push_back(std::move(ranked));
  }
  // Without any lap elements, zeros would look like a real count, so the flag stays false and
  // counting is skipped.
  session.laps_led_known = has_laps && kind == SessionKind::kRace;
  // Must come before RankCars: CountLapsLed matches cars[i] with rows[i], and the rows are moved
  // away in the next step.
  if (session.laps_led_known) CountLapsLed(cars, rows, session.name);
  session.rows = RankCars(std::move(rows), kind, session.name);
  return session;
}

pugi::xml_document Parse(std::string_view bytes) {
  // What follows the root element is not read: real files carry bytes there.
  const size_t root_end = bytes.find(kRootEnd);
  // Cuts after the first closing root tag. Without one the bytes go to the parser whole.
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

// Looks at the first 4096 bytes at most, so a large file is not searched through. The tag is
// sought without its ">", as attributes may follow the name.
bool SniffRfactor2(std::string_view bytes) {
  return bytes.substr(0, 4096).find(std::string("<") + std::string(kRootElement)) !=
         std::string_view::npos;
}

ResultFile ReadRfactor2(std::string_view bytes, std::string_view /*file_name*/) {
  const pugi::xml_document document = Parse(bytes);
  // pugixml wants a null-terminated name; data() serves because the view covers a whole string
  // literal.
  const pugi::xml_node root = document.child(kRootElement.data());
  if (!root) throw BadResultFile("offset 0: rFactorXML is missing");
  const std::string_view version = root.attribute("version").value();
  // A missing version is accepted, as is anything starting with "1."; "2.0" would be refused.
  if (!version.empty() && !version.starts_with("1.")) {
    ThrowBadField(Where(root), "rFactorXML.version", "is unknown (" + std::string(version) + ")");
  }
  const pugi::xml_node results = root.child("RaceResults");
  if (!results) ThrowBadField(Where(root), "rFactorXML.RaceResults", "is missing");
  std::string track = NormaliseName(results.child("TrackCourse").text().get());
  if (track.empty()) track = NormaliseName(results.child("TrackVenue").text().get());

  ResultFile file{.format = "rFactor 2", .id_scope = "", .sessions = {}};
  // Other elements are passed over, so a file with neither kind of session gives an empty list,
  // not an error.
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
