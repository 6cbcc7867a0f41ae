/*
 * Asks the X server behind an SDL window two questions over the connection SDL already holds,
 * which stays SDL's to close. Both answers start by fetching that connection and are false without
 * one; then one probes for extensions by name, the other searches a list of atoms on the root
 * window.
 */
#include "host/sdl/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <initializer_list>
#include <span>

namespace qm {

namespace {

// The X connection of `window`; null on other window systems.
::Display* X11Display(SDL_Window* window) {
  SDL_SysWMinfo wm;
  // SDL refuses the query unless the version is filled in first.
  SDL_VERSION(&wm.version);
  // The subsystem is checked before info.x11 is read, because info is a union shared by all window
  // systems.
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;
  return wm.info.x11.display;
}

}  // namespace

bool OpenGlWouldBeSoftware(SDL_Window* window) {
  ::Display* display = X11Display(window);
  if (display == nullptr) return false;
  // One extension found settles the answer; the three numbers are only filled because the call
  // demands them.
  for (const char* direct_rendering : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, first_event = 0, first_error = 0;
    if (XQueryExtension(display, direct_rendering, &opcode, &first_event, &first_error)) {
      return false;
    }
  }
  return true;
}

bool WindowManagerTellsFrameSizes(SDL_Window* window) {
  ::Display* display = X11Display(window);
  if (display == nullptr) return false;
  // Atoms that were never made name nothing any window manager announced.
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom frame_extents = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
  if (supported == None || frame_extents == None) return false;
  // Counted in 32-bit units, so one per atom: 4096 bytes at most.
  constexpr long kMostAtoms = 1024;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, bytes_after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, kMostAtoms, False,
                         XA_ATOM, &type, &format, &count, &bytes_after, &data) != Success) {
    return false;
  }
  bool tells = false;
  // A missing property also returns Success, but with type None and format 0.
  if (data != nullptr && type == XA_ATOM && format == 32) {
    // Xlib hands 32-bit properties over as an array of long.
    for (const Atom atom : std::span(reinterpret_cast<const Atom*>(data), count)) {
      tells = tells || atom == frame_extents;
    }
  }
  if (data != nullptr) XFree(data);
  return tells;
}

}  // namespace qm
