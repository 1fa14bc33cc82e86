#pragma once
// HTTP for headless runs: no network. A test scripts the answer of each address; any other
// address fails at once as a network error, so shipped headless runs are repeatable and
// never leave the machine.

#include "engine/http.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::headless {

class ScriptedHttp final : public engine::HttpClient {
public:
    std::shared_ptr<engine::HttpRequest> get(const std::string& url, size_t maxBodyBytes) override;

    /// From now on a GET of `url` answers `body` with status 200.
    void answer(const std::string& url, std::string body);
    /// From now on a GET of `url` answers `response`.
    void answer(const std::string& url, engine::HttpResponse response);
    /// From now on a GET of `url` stays unanswered until `releaseHeld`.
    void hold(const std::string& url);
    /// Answers every held request with what `url`'s script says now.
    void releaseHeld();
    /// Back to no network for `url`.
    void forget(const std::string& url);

    /// GETs asked for `url` so far.
    int requestCount(std::string_view url) const;

private:
    struct Script {
        bool held = false;
        engine::HttpResponse response;
    };
    struct Held {
        std::string url;
        size_t maxBodyBytes;
        std::shared_ptr<engine::HttpRequest> request;
    };
    engine::HttpResponse answerFor(const Script& script, size_t maxBodyBytes) const;

    std::map<std::string, Script, std::less<>> scripts_;
    std::map<std::string, int, std::less<>> counts_;
    std::vector<Held> held_;
};

}  // namespace platform::headless
