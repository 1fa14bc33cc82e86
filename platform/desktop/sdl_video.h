#pragma once
// Starting SDL's video side: with a display for a window, or through the offscreen driver
// (EGL, no display needed) for pictures. Once up it stays up until the process ends: the
// OpenGL driver is loaded once, and unloading it would only drop what it holds on the floor.

#include <string>

namespace platform::desktop {

/// Whether a display can show a window (X11 or Wayland); the offscreen and dummy drivers do
/// not count. Leaves SDL's video initialised when it answers true.
bool openDisplay(std::string& why);
/// Initialises video for offscreen pictures: the display when there is one, else the
/// offscreen driver. False with `why` when neither works.
bool openOffscreenVideo(std::string& why);

}  // namespace platform::desktop
