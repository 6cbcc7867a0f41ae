// Where the window host comes from: a module loaded only when a window opens
// on Linux, the program itself on Windows.
#pragma once

#include <memory>

#include "host/host.h"

namespace qm {

// Makes the window host. Throws NoDisplayError when its code cannot be
// loaded.
std::unique_ptr<Host> CreateWindowHost();

}  // namespace qm
