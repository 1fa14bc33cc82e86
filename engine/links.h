#pragma once
// Opening a link outside the game (a terms document, a store page): the desktop hands it to
// the browser, headless runs record it. The game stays where it is.

#include <string_view>

namespace engine {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void openURL(std::string_view url) = 0;
};

}  // namespace engine
