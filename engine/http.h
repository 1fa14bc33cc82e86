#pragma once
// HTTP GET as the game needs it: the body as text, with a network-error indication (no
// answer: refused, timed out, too large, bad address) and an HTTP-error indication (the
// server answered with a status of 400 or more). Requests run in the background; a routine
// waits for the answer across frames with `waitFor`, so a slow server never holds a frame.

#include "engine/pending.h"

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

struct HttpResponse {
    bool networkError = false;
    bool httpError = false;
    /// The server's status; 0 when there was no answer.
    long status = 0;
    std::string body;
    /// What went wrong, for the log; empty on success.
    std::string error;

    bool ok() const { return !networkError && !httpError; }
};

using HttpRequest = Pending<HttpResponse>;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    /// Starts a GET of `url`. A body longer than `maxBodyBytes` ends the request as a
    /// network error, so that untrusted servers cannot flood the game.
    virtual std::shared_ptr<HttpRequest> get(const std::string& url, size_t maxBodyBytes) = 0;
};

/// The client of a build without network: every request fails at once as a network error.
HttpClient& offlineHttp();

}  // namespace engine
