// What the X server and its window manager say about a window, asked apart
// from the host because Xlib's headers define many plain words (None,
// Always, Status) as macros. Every answer is false for other window systems.
#pragma once

#include <SDL.h>

namespace qm {

// True when OpenGL in `window` could only be one of Mesa's software
// rasterizers (llvmpipe on a machine without a GPU, a virtual or remote X
// display): its X server offers no direct rendering (DRI3, DRI2, or the
// NVIDIA driver's own). Asking OpenGL itself would load it, and its memory
// and threads would stay.
bool OpenGlWouldBeSoftware(SDL_Window* window);

// True when a window manager runs that frames windows and tells each the
// sizes of its decorations (_NET_FRAME_EXTENTS) once it has framed it.
bool WindowManagerTellsFrameSizes(SDL_Window* window);

}  // namespace qm
