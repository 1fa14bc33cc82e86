// Built into the desktop module only.

#include "app/desktop_entry.h"

extern "C" {
extern const DesktopEntry runner_desktop_entry;
const DesktopEntry runner_desktop_entry{&playInWindow, &takeScreenshot, &parseSize};
}
