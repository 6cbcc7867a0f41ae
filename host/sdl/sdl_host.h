// The window host: the display in a desktop window (SDL2), the real pointer
// and keyboard, the bell through the sound device, the real clock.
#pragma once

#include <memory>

#include "host/host.h"

namespace qm {

// Opens the "Quillmark" window at the largest whole multiple of 640 x 350 that
// fits the desktop. From then on SIGINT, SIGTERM and SIGHUP, like closing the window,
// make the next Poll throw QuitRequest (pauses and waits end early); a second
// signal ends the process at once. Throws NoDisplayError, also when the only
// video driver that starts is one that shows nothing (unless SDL_VIDEODRIVER
// asks for it).
std::unique_ptr<Host> CreateSdlHost();

}  // namespace qm
