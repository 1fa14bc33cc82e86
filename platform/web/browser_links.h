#pragma once
// Links open in a new tab of the browser, away from the game, which stays where it is. Only
// http and https addresses are opened: anything else (a script address, a file) is refused
// and logged.

#include "engine/links.h"

namespace platform::web {

class BrowserLinks final : public engine::LinkOpener {
public:
    void openURL(std::string_view url) override;
};

}  // namespace platform::web
