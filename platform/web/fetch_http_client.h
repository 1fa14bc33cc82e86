#pragma once
// HTTP GET through the browser's fetch (js/http.library.js). The answer arrives between
// frames and finishes its request. Each request is bounded by a total timeout and the
// caller's body-size cap (the body is read piece by piece and dropped past it), follows
// the browser's redirects, and goes to http and https addresses only. The browser's own rules
// hold too: a server of another origin must allow the page (CORS), or the answer is a
// network error.
//
// While the browser knows itself offline nothing is fetched: every request fails at once.
// The connectivity probe's address is never fetched at all (a page of another origin that
// does not allow this one would only be refused): the browser's own online state answers it.

#include "engine/http.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace platform::web {

class FetchHttpClient final : public engine::HttpClient {
public:
    explicit FetchHttpClient(std::chrono::milliseconds totalTimeout = std::chrono::seconds(15));
    /// Requests still under way end as network errors.
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    std::shared_ptr<engine::HttpRequest> get(const std::string& url, size_t maxBodyBytes) override;

    /// The address the game probes the connection with; empty for none.
    void setConnectivityProbe(std::string url) { probe_ = std::move(url); }

    /// The page's answer to request `id`.
    void answered(int id, engine::HttpResponse response);

private:
    std::chrono::milliseconds timeout_;
    std::string probe_;
    std::map<int, std::shared_ptr<engine::HttpRequest>> pending_;
    int nextId_ = 1;
};

}  // namespace platform::web
