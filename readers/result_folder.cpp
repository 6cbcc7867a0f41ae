/*
 * Reads a folder of result files and assembles one list of races from them, with a reason for each
 * file or race left out. Files are read in parallel into slots of their own, then gathered in
 * order and handed to AssembleRaces, which works on the whole set at once. It fills missing start
 * stamps from file names first, because both the search for repeated races and the search for a
 * qualifying session in another file depend on them. NameDriversById is a separate step over
 * finished races.
 */
#include "readers/result_folder.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "base/chunks.h"
#include "readers/reader_support.h"

namespace qm {
namespace {

// Cuts the last extension only. A name whose only dot comes first, such as ".json", is kept whole.
std::string BaseName(std::string_view file) {
  const size_t dot = file.rfind('.');
  return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

std::optional<NamedResultFile> ReadOne(const FolderFile& file,
                                       std::vector<LeftOutResult>& left_out) {
  // Records the reason and returns nullopt, so a refusal is a single return statement. `refused`
  // is false only for a file that no reader recognises.
  const auto leave_out = [&](std::string reason, bool refused) {
    left_out.push_back({file.name, "", std::move(reason), refused});
    return std::nullopt;
  };
  if (file.bytes.size() > kMaxResultFileBytes) return leave_out("larger than 64 MB", true);
  const ResultReader* reader = FindResultReader(file.bytes);
  if (reader == nullptr) return leave_out("not a result file of a known sim", false);
  // Only BadResultFile is turned into a left-out entry; other exceptions pass through to the
  // caller.
  try {
    return NamedResultFile{file.name, reader->read(file.bytes, file.name)};
  } catch (const BadResultFile& error) {
    return leave_out(error.what(), true);
  }
}

// The grid a qualifying session gives: positions by id and by name.
struct Grid {
  std::unordered_map<std::string, int16_t> by_id;
  std::unordered_map<std::string, int16_t> by_name;

  // Positions come from the order of the rows, which RankCars has already sorted. emplace keeps
  // the first entry, so of two drivers with the same name the better placed one counts.
  explicit Grid(const ResultSession& qualifying) {
    for (size_t index = 0; index < qualifying.rows.size(); ++index) {
      const RaceRow& row = qualifying.rows[index];
      const auto position = static_cast<int16_t>(index + 1);
      if (!row.driver_id.empty()) by_id.emplace(row.driver_id, position);
      by_name.emplace(row.driver_name, position);
    }
  }

  void Apply(ResultSession& race) const {
    for (RaceRow& row : race.rows) {
      const auto id = row.driver_id.empty() ? by_id.end() : by_id.find(row.driver_id);
      const auto name = by_name.find(row.driver_name);
      // The id decides when it is found; otherwise the name is tried, which also covers a row
      // whose id is missing from qualifying. A driver in neither map gets 0, not known.
      row.start_pos = id != by_id.end() ? id->second : name != by_name.end() ? name->second : 0;
    }
  }
};

// The qualifying session of the same file that ran last before the race,
// with no other race between them.
const ResultSession* QualifyingInFile(const ResultFile& file, size_t race) {
  // Looking only at the session directly before the race is enough to rule out another race in
  // between.
  if (race == 0 || file.sessions[race - 1].kind != SessionKind::kQualifying) return nullptr;
  return &file.sessions[race - 1];
}

// The folder's qualifying session of the race's track with the latest time
// stamp before the race's, when no other race of that track ran between.
const ResultSession* QualifyingInFolder(const std::vector<NamedResultFile>& files,
                                        const NamedResultFile& file, const ResultSession& race) {
  if (!file.result.grid_from_folder || race.started.empty()) return nullptr;
  const ResultSession* best = nullptr;
  std::string latest_race;  // the latest other race of the track before this one
  for (const NamedResultFile& other : files) {
    if (other.result.format != file.result.format) continue;
    for (const ResultSession& session : other.result.sessions) {
      // Stamps are compared as text, which works because their parts run from year to second at
      // fixed widths. Sessions without a stamp cannot be placed in time and are passed over.
      if (&session == &race || session.track != race.track || session.started.empty() ||
          session.started >= race.started) {
        continue;
      }
      if (session.kind == SessionKind::kRace) {
        latest_race = std::max(latest_race, session.started);
      } else if (best == nullptr || session.started > best->started) {
        best = &session;
      }
    }
  }
  // With qualifying at 20:00 and races at 20:30 and 21:00, the second race finds latest_race at
  // 20:30 and gets no grid. An empty latest_race sorts before any stamp, so it blocks nothing.
  return best != nullptr && best->started > latest_race ? best : nullptr;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes outside ASCII can be in a plain char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// A name not yet taken (in any case): the name, else the name and " (2)",
// " (3)"...
std::string UniqueName(std::string name, std::set<std::string>& taken) {
  std::string unique = name;
  // Each try is entered in `taken` in lower case. After "Spa", a race named "spa" becomes "spa
  // (2)".
  for (int count = 2; !taken.insert(Lower(unique)).second; ++count) {
    unique = name + " (" + std::to_string(count) + ")";
  }
  return unique;
}

size_t RaceCount(const ResultFile& file) {
  return static_cast<size_t>(std::count_if(
      file.sessions.begin(), file.sessions.end(),
      [](const ResultSession& session) { return session.kind == SessionKind::kRace; }));
}

}  // namespace

// Serves files already in memory through the other overload; the empty string its callback returns
// means the read succeeded.
FolderResults ReadResultFolder(std::span<const FolderFile> files) {
  std::vector<std::string> names;
  names.reserve(files.size());
  for (const FolderFile& file : files) names.push_back(file.name);
  return ReadResultFolder(names, [&](size_t at, std::string& bytes) {
    bytes = files[at].bytes;
    return std::string();
  });
}

FolderResults ReadResultFolder(std::span<const std::string> names, const ReadFolderFile& read) {
  // Each file is read on its own, a few threads at a time; what they give
  // is taken in the files' order.
  std::vector<std::optional<NamedResultFile>> each(names.size());
  std::vector<std::vector<LeftOutResult>> each_left_out(names.size());
  // Each index writes only to its own slots, sized beforehand, so no lock is needed here. `read`
  // can be called from several threads at once and has to allow for that.
  InChunks(names.size(), 4, [&](size_t begin, size_t end) {
    for (size_t at = begin; at < end; ++at) {
      FolderFile file{names[at], {}};
      std::string unreadable = read(at, file.bytes);
      if (unreadable.empty()) {
        each[at] = ReadOne(file, each_left_out[at]);
      } else {
        // A non-empty answer from `read` is the reason the file could not be read, and its bytes
        // are then not looked at.
        each_left_out[at].push_back({file.name, "", std::move(unreadable), true});
      }
    }
  });
  std::vector<LeftOutResult> left_out;
  std::vector<NamedResultFile> read_files;
  for (size_t at = 0; at < names.size(); ++at) {
    if (each[at]) read_files.push_back(std::move(*each[at]));
    for (LeftOutResult& file : each_left_out[at]) left_out.push_back(std::move(file));
  }
  FolderResults folder = AssembleRaces(std::move(read_files));
  // Files that failed to read are listed ahead of what AssembleRaces left out.
  folder.left_out.insert(folder.left_out.begin(), left_out.begin(), left_out.end());
  return folder;
}

FolderResults AssembleRaces(std::vector<NamedResultFile> files) {
  // Sorting by name makes the outcome independent of the order the files were given in, including
  // which copy of a repeated race is kept and which race gets a " (2)".
  std::sort(files.begin(), files.end(),
            [](const NamedResultFile& a, const NamedResultFile& b) { return a.name < b.name; });
  // Has to finish for the whole set before any race is assembled, since QualifyingInFolder
  // compares stamps across files.
  for (NamedResultFile& file : files) {
    const std::string from_name = StartedFromFileName(BaseName(file.name));
    for (ResultSession& session : file.result.sessions) {
      if (session.started.empty()) session.started = from_name;
    }
  }
  FolderResults folder;
  std::map<std::string, std::string> seen;  // format, start and session: the race's name
  std::set<std::string> taken;
  for (const NamedResultFile& file : files) {
    const size_t races = RaceCount(file.result);
    if (races == 0) {
      // Listed as left out, yet the file stays in `files`, where QualifyingInFolder can still find
      // its sessions.
      folder.left_out.push_back({file.name, "",
                                 file.result.sessions.empty()
                                     ? "no race session"
                                     : "no race session (qualifying, read for grids)"});
    }
    const std::string base = BaseName(file.name);
    for (size_t index = 0; index < file.result.sessions.size(); ++index) {
      const ResultSession& session = file.result.sessions[index];
      if (session.kind != SessionKind::kRace) continue;
      // A file with a single race lends it its own name; with several, the session's name tells
      // them apart.
      const std::string name = races == 1 ? base : base + " " + session.name;
      const std::string key =
          std::string(file.result.format) + '\n' + session.started + '\n' + session.name;
      // Without a start stamp two races cannot be shown to be the same, so both are kept.
      if (!session.started.empty()) {
        const auto [first, fresh] = seen.emplace(key, name);
        if (!fresh) {
          folder.left_out.push_back({file.name, session.name, "the same race as " + first->second});
          continue;
        }
      }
      // The race holds a copy of the session, so the grid applied below leaves `files` as it was
      // read for later lookups.
      FolderRace race{UniqueName(name, taken), file.name, file.result.format, file.result.id_scope,
                      session};
      if (!session.has_grid) {
        // Qualifying in the same file goes before one from the folder. If neither is found, the
        // start positions stay as the reader left them.
        const ResultSession* qualifying = QualifyingInFile(file.result, index);
        if (qualifying == nullptr) qualifying = QualifyingInFolder(files, file, session);
        if (qualifying != nullptr) Grid(*qualifying).Apply(race.session);
      }
      folder.races.push_back(std::move(race));
    }
  }
  return folder;
}

// Gives each driver one name across the races. The first pass lets later races overwrite earlier
// ones, so the last spelling wins; the second writes it back to every row with that id. Rows
// without an id keep their name.
void NameDriversById(std::span<FolderRace> races) {
  const auto key = [](const FolderRace& race, const RaceRow& row) {
    // The scope is part of the key because two sims may use the same id for different drivers.
    return std::string(race.id_scope) + '\n' + row.driver_id;
  };
  std::unordered_map<std::string, std::string> names;
  for (const FolderRace& race : races) {
    for (const RaceRow& row : race.session.rows) {
      if (!row.driver_id.empty()) names[key(race, row)] = row.driver_name;
    }
  }
  for (FolderRace& race : races) {
    for (RaceRow& row : race.session.rows) {
      if (!row.driver_id.empty()) row.driver_name = names[key(race, row)];
    }
  }
}

}  // namespace qm
