// The exit statuses of the program, all of them (the usage text lists them
// too).
#pragma once

namespace qm {

constexpr int kExitCleanedUp = 0;    // ended through the clean-up stage
constexpr int kExitErrorScreen = 1;  // ended through the error screen
constexpr int kExitUsage = 2;        // bad usage, bad script line, no display
constexpr int kExitScriptDone = 3;   // the script ran out

}  // namespace qm
