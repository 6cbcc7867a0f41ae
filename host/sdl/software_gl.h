// Whether OpenGL would be drawn by the processor, asked without loading it.
#pragma once

#include <SDL.h>

namespace qm {

// True when OpenGL in `window` could only be one of Mesa's software
// rasterizers (llvmpipe on a machine without a GPU, a virtual or remote X
// display): its X server offers no direct rendering (DRI3, DRI2, or the
// NVIDIA driver's own). Asking OpenGL itself would load it, and its memory
// and threads would stay. False for other window systems.
bool OpenGlWouldBeSoftware(SDL_Window* window);

}  // namespace qm
