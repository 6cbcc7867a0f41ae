// The window host: the display in a desktop window (SDL2), the real pointer
// and keyboard, the bell through the sound device, the real clock. It is a
// module of its own (quillmark-window.so) that the program opens only when it
// makes a window, so that runs without one never load SDL.
#pragma once

#include "host/host.h"

// Opens the "Quillmark" window at the largest whole multiple of 640 x 350 that
// fits the desktop; the caller owns the host. From then on SIGINT, SIGTERM and
// SIGHUP, like closing the window, make the next Poll throw QuitRequest
// (pauses and waits end early); a second signal ends the process at once.
// Throws NoDisplayError, also when the only video driver that starts is one
// that shows nothing (unless SDL_VIDEODRIVER asks for it).
extern "C" qm::Host* QmCreateWindowHost();

namespace qm {

// The name the program looks the entry point up by in the opened module.
inline constexpr char kCreateWindowHostSymbol[] = "QmCreateWindowHost";
using CreateWindowHostFunction = decltype(&QmCreateWindowHost);

}  // namespace qm
