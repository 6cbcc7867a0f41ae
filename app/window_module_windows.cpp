#include "app/window_module.h"

#include "host/sdl/sdl_host.h"

namespace qm {

// The window is linked into the program; SDL starts only when it opens.
std::unique_ptr<Host> CreateWindowHost() { return std::unique_ptr<Host>(QmCreateWindowHost()); }

}  // namespace qm
