// Apart from the host because Xlib's headers define many plain words
// (None, Always, Status) as macros.
#include "host/sdl/software_gl.h"

#include <SDL_syswm.h>

#include <initializer_list>

namespace qm {

bool OpenGlWouldBeSoftware(SDL_Window* window) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
  for (const char* direct_rendering : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, first_event = 0, first_error = 0;
    if (XQueryExtension(wm.info.x11.display, direct_rendering, &opcode, &first_event,
                        &first_error)) {
      return false;
    }
  }
  return true;
}

}  // namespace qm
