// The results screen: the standings, the eleven category rankings and the
// driver page, with tabs, scrolling, saving and the way out.
#pragma once

#include <cstdint>

#include "console/screen.h"
#include "host/files.h"

namespace qm {

enum class ResultsExit { kNewFiles, kExit };

// Enters the results screen at ShowResults with the standings and runs its polling
// loop until New Files or Exit. `bonus_awarded` is the bonus given in the last
// race scored.
ResultsExit RunResultsScreen(Console& console, const DataFiles& files, int16_t bonus_awarded);

}  // namespace qm
