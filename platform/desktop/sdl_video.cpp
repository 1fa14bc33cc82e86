/*
 * Starts SDL's video either for a window, turning down drivers that show nothing, or for offscreen
 * pictures, with the offscreen driver to fall back on.
 */
#include "platform/desktop/sdl_video.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace platform::desktop {

namespace {

bool headlessDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

}  // namespace

bool openDisplay(std::string& why) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        why = SDL_GetError();
        return false;
    }
    if (headlessDriver()) {
        why = "only an offscreen video driver is available";
        // SDL did start, only on a driver without a screen, so it is shut down for
        // openOffscreenVideo to be able to choose afresh.
        SDL_Quit();
        return false;
    }
    return true;
}

bool openOffscreenVideo(std::string& why) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // A driver named in SDL_VIDEODRIVER is left to win this first attempt.
    if (!display && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    // A display that cannot be reached: try the offscreen driver before giving up.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    why = SDL_GetError();
    return false;
}

}  // namespace platform::desktop
