/*
 * Answers GETs from a table of scripts by address, and counts each request whether scripted or
 * not. get looks up the script: none goes to the offline client, a held one is queued unfinished,
 * and the others are answered at once. releaseHeld later finishes the queued requests by the
 * scripts as they stand then.
 */
#include "platform/headless/scripted_http.h"

#include <fmt/format.h>

namespace platform::headless {

std::shared_ptr<engine::HttpRequest> ScriptedHttp::get(const std::string& url,
                                                       size_t maxBodyBytes) {
    // Counting finds the address first, so asking again costs no allocation.
    auto count = counts_.find(url);
    if (count == counts_.end())
        counts_.emplace(url, 1);
    else
        ++count->second;
    auto script = scripts_.find(url);
    if (script == scripts_.end()) return engine::offlineHttp().get(url, maxBodyBytes);
    if (script->second.held) {
        auto request = std::make_shared<engine::HttpRequest>();
        // The caller and the queue share the request, so finishing it in releaseHeld reaches the
        // caller. The size limit is kept for that moment.
        held_.push_back({url, maxBodyBytes, request});
        return request;
    }
    return engine::finished(answerFor(script->second, maxBodyBytes));
}

engine::HttpResponse ScriptedHttp::answerFor(const Script& script, size_t maxBodyBytes) const {
    engine::HttpResponse r = script.response;
    // A body of exactly the limit passes: with a limit of 10, 10 bytes are returned and 11 become
    // a network error without a body.
    if (r.body.size() > maxBodyBytes) {
        r = {};
        r.networkError = true;
        r.error = fmt::format("The answer is longer than {} bytes", maxBodyBytes);
    }
    return r;
}

void ScriptedHttp::answer(const std::string& url, std::string body) {
    engine::HttpResponse r;
    r.status = 200;
    r.body = std::move(body);
    answer(url, std::move(r));
}

void ScriptedHttp::answer(const std::string& url, engine::HttpResponse response) {
    // Replaces the whole script and so ends a hold for new requests, but those already queued
    // still wait for releaseHeld.
    scripts_[url] = {false, std::move(response)};
}

void ScriptedHttp::hold(const std::string& url) {
    scripts_[url].held = true;
}

void ScriptedHttp::releaseHeld() {
    // The queue is taken out first, so a GET held while these requests finish joins a new queue
    // and does not disturb this loop.
    auto held = std::move(held_);
    held_.clear();
    for (Held& h : held) {
        auto script = scripts_.find(h.url);
        // An address forgotten or still on hold gets the offline answer, so no request of this
        // batch is left waiting.
        if (script == scripts_.end() || script->second.held) {
            h.request->finish(engine::offlineHttp().get(h.url, h.maxBodyBytes)->value());
        } else {
            h.request->finish(answerFor(script->second, h.maxBodyBytes));
        }
    }
}

void ScriptedHttp::forget(const std::string& url) {
    scripts_.erase(url);
}

int ScriptedHttp::requestCount(std::string_view url) const {
    auto it = counts_.find(url);
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace platform::headless
