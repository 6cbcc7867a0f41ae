// What every reader's fuzz target checks: any bytes give a result file or
// BadResultFile, never a crash, a hang or another exception, and a result
// holds only what the season can take.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/finding.h"
#include "readers/result_file.h"

namespace qm::fuzz {

inline void CheckSession(const ResultSession& session) {
  if (session.rows.size() > static_cast<size_t>(kMaxResultCars))
    AbortWithFinding("reader fuzz", "too many cars");
  for (size_t index = 0; index < session.rows.size(); ++index) {
    const RaceRow& row = session.rows[index];
    if (row.finish_pos != static_cast<int16_t>(index + 1))
      AbortWithFinding("reader fuzz", "finish not 1..n");
    if (row.driver_name.empty()) AbortWithFinding("reader fuzz", "an empty slot kept");
    if (row.start_pos < 0 || row.laps_run < 0 || row.laps_led < 0)
      AbortWithFinding("reader fuzz", "negative count");
    if (!session.laps_led_known && row.laps_led != 0)
      AbortWithFinding("reader fuzz", "laps led where none are known");
  }
  if (!session.started.empty() && session.started.size() != 16 && session.started.size() != 19) {
    AbortWithFinding("reader fuzz", "time stamp form");
  }
}

// Runs `read` on the bytes as the folder scan does: only when `sniff` takes
// them, and once more regardless, as a reader must survive any bytes.
template <class Sniff, class Read>
void CheckReader(Sniff sniff, Read read, const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static_cast<void>(sniff(bytes));
  try {
    const ResultFile file = read(bytes, "2019_3_2_21_4_RACE.json");
    for (const ResultSession& session : file.sessions) CheckSession(session);
  } catch (const BadResultFile&) {
    // refused with a message: allowed
  }
}

}  // namespace qm::fuzz
