// The results screen: the standings, the eleven category rankings and the
// driver page, with tabs, scrolling, saving and the way out.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "console/controls.h"
#include "console/screen.h"
#include "files/files.h"
#include "season/league.h"

namespace qm {

enum class ResultsExit { kNewFiles, kExit };

// Enters the results screen at ShowResults with the standings and runs its polling
// loop until New Files or Exit. `scoring` holds the figures of the
// calculation that SEASON.TXT does not: the bonus awarded in the last race
// scored, the bonus allowed and the tie-break of the standings.
// `after_save_all`, when given, runs after Save All has written SUMMARY.TXT.
ResultsExit RunResultsScreen(Console& console, const DataFiles& files, const SeasonScoring& scoring,
                             const std::function<void()>& after_save_all = {});

// The keys and wheel notches of the results screen, one line per thing they
// do.
std::vector<ShortcutHelp> ResultsShortcuts();

}  // namespace qm
