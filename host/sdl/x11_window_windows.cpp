// Windows has no X server: every answer is false, as for any window system
// other than X.
#include "host/sdl/x11_window.h"

namespace qm {

bool OpenGlWouldBeSoftware(SDL_Window* /*window*/) { return false; }

bool WindowManagerTellsFrameSizes(SDL_Window* /*window*/) { return false; }

}  // namespace qm
