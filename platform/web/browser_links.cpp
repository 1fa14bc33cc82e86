#include "platform/web/browser_links.h"

#include "engine/log.h"

#include <emscripten/emscripten.h>

#include <cctype>
#include <string>

namespace {

// The new tab gets no way back to the game's page.
EM_JS(void, web_open_link, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});

}  // namespace

namespace platform::web {

void BrowserLinks::openURL(std::string_view url) {
    std::string address(url);
    // The scheme is read as the browser reads it: letters up to the first colon, any case.
    size_t colon = address.find(':');
    std::string scheme = colon == std::string::npos ? "" : address.substr(0, colon);
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    bool web = (scheme == "http" || scheme == "https") && address.compare(colon, 3, "://") == 0 &&
               address.find_first_of(" \t\r\n") == std::string::npos;
    if (!web) {
        engine::log::warn("The link '{}' is not a web address: not opened", address);
        return;
    }
    web_open_link(address.c_str());
}

}  // namespace platform::web
