// What a reader makes of one sim result file: its sessions in the order they
// ran, each a list of race rows in finishing order, the same rows the
// standings reader fills. A reader knows one file format and nothing of the
// season; the grid taken from qualifying, the same race read twice and the
// joining of drivers by id happen over the whole folder, after every file is
// read.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "season/season.h"

namespace qm {

enum class SessionKind { kRace, kQualifying };

struct ResultSession {
  SessionKind kind = SessionKind::kRace;
  // The session's own name as the file spells it ("RACE", "Race2", "HEAT 1",
  // "FEATURE"); a file of several races names each of its races by it.
  std::string name;
  std::string track;
  // When the session started, "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS",
  // from the file's contents or its name; empty when neither tells.
  std::string started;
  // The rows' start_pos come from the file itself. When false the grid is
  // taken from a qualifying session (in this file or the folder's).
  bool has_grid = false;
  // False when the file records no laps led: every row has 0 and the race
  // awards no lap-leader bonus.
  bool laps_led_known = true;
  // In finishing order, finish_pos 1..n; start_pos 0 where not known.
  std::vector<RaceRow> rows;
};

struct ResultFile {
  // The reader's name, as `quillmark races` prints it.
  std::string_view format;
  // Driver ids belong to their sim: two rows are one driver only when both
  // the scope and the id agree ("iracing", "raceroom", "steam").
  std::string_view id_scope;
  std::vector<ResultSession> sessions;
  // True for sims whose server writes each session to a file of its own:
  // a race without a grid takes it from the folder's qualifying file of the
  // same track (see readers/result_folder.h).
  bool grid_from_folder = false;
};

// A file its reader cannot take: truncated, not JSON or XML even read
// leniently, of an unknown version, missing a field it needs, or holding a
// number out of range. The message names the place and the field where the
// parser knows them ("offset 4120: Result[3].CarId is missing"); the folder
// scan prefixes the file's name and leaves the file out.
class BadResultFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One file format: a cheap test of the file's first bytes and contents (root
// element, top-level keys; never the name alone) and the reading itself.
struct ResultReader {
  std::string_view name;
  bool (*sniff)(std::string_view bytes);
  // Throws BadResultFile. `file_name` is the base name, for time stamps that
  // only the name carries.
  ResultFile (*read)(std::string_view bytes, std::string_view file_name);
};

// Every reader, in the order they are asked.
std::span<const ResultReader> ResultReaders();

// The first reader whose sniff takes the bytes; nullptr for none.
const ResultReader* FindResultReader(std::string_view bytes);

// The largest file a reader is given; a larger one is refused unread.
constexpr size_t kMaxResultFileBytes = 64u << 20;
// The deepest nesting of JSON or XML a reader follows.
constexpr int kMaxResultDepth = 64;
// The most cars one race session may have.
constexpr int kMaxResultCars = 99;

}  // namespace qm
