#pragma once
// The desktop half of the program (window, renderer, sound and the desktop services, with
// the libraries they need) is a module of its own, loaded only when a window or a picture is
// asked for: a headless run then starts without loading SDL, OpenGL and what they pull in.

#include "app/desktop_launch.h"

/// What the desktop module offers the program.
struct DesktopEntry {
    decltype(&::playInWindow) playInWindow;
    decltype(&::takeScreenshot) takeScreenshot;
    decltype(&::parseSize) parseSize;
};

/// Name of the module's one exported symbol, a `const DesktopEntry`.
inline constexpr const char* kDesktopEntrySymbol = "runner_desktop_entry";

/// The desktop module (see install_layout.h), loaded on first use; null with `why` set when it
/// is missing or cannot be loaded.
const DesktopEntry* desktopEntry(std::string& why);
