// What every fuzz target of a sim reader checks: any bytes give a file or
// BadResultFile, never a crash, a hang or another exception, and a file that
// is read holds what the season may take: at most 99 cars a session,
// numbered 1..n, named, without control characters, counts in range, no
// driver id twice, no laps led where the file records none, and a time
// stamp of the session's form.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "fuzz/finding.h"
#include "readers/result_file.h"

namespace qm::fuzz {

inline void CheckSession(const char* reader, const ResultSession& session) {
  if (session.rows.size() > static_cast<size_t>(kMaxResultCars))
    AbortWithFinding(reader, "too many cars");
  std::set<std::string> ids;
  for (size_t index = 0; index < session.rows.size(); ++index) {
    const RaceRow& row = session.rows[index];
    if (row.finish_pos != static_cast<int>(index + 1))
      AbortWithFinding(reader, "finish out of order");
    if (row.driver_name.empty()) AbortWithFinding(reader, "a car without a name");
    for (const char c : row.driver_name) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
        AbortWithFinding(reader, "control in a name");
    }
    if (row.start_pos < 0 || row.laps_run < 0 || row.laps_led < 0)
      AbortWithFinding(reader, "negative count");
    if (!session.laps_led_known && row.laps_led != 0)
      AbortWithFinding(reader, "laps led where none known");
    if (!row.driver_id.empty() && !ids.insert(row.driver_id).second)
      AbortWithFinding(reader, "id twice");
  }
  if (!session.started.empty() && session.started.size() != 16 && session.started.size() != 19)
    AbortWithFinding(reader, "time stamp form");
}

// `file_name` carries a time stamp, as the sims' names do.
inline int CheckReader(const ResultReader& reader, const uint8_t* data, size_t size,
                       const char* file_name) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string name(reader.name);
  reader.sniff(bytes);
  try {
    const ResultFile file = reader.read(bytes, file_name);
    if (file.format != reader.name)
      AbortWithFinding(name.c_str(), "format is not the reader's name");
    for (const ResultSession& session : file.sessions) CheckSession(name.c_str(), session);
  } catch (const BadResultFile&) {
    // A refused file is a result too.
  }
  return 0;
}

}  // namespace qm::fuzz
