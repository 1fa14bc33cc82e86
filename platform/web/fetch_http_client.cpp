/*
 * HTTP requests are handed out at once and finished later. get() files a request in pending_ under
 * a fresh id, and the page calls web_http_answered with that id, which builds the response and
 * lets answered() finish and forget the request. Requests refused up front, and the connectivity
 * probe, are finished before get() returns and never enter pending_. gClient ties the page's C
 * callback to the client made last.
 */
#include "platform/web/fetch_http_client.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>

// In js/http.library.js.
extern "C" void web_http_get(void* client, int id, const char* url, double maxBodyBytes,
                             double timeoutMs);

EM_JS(int, web_http_online, (), {
    return navigator.onLine === false ? 0 : 1;
});

namespace {
// One client answers the page's callbacks; one made later takes over.
platform::web::FetchHttpClient* gClient = nullptr;

bool webAddress(std::string_view url) {
    auto startsWith = [&](std::string_view scheme) {
        return url.size() > scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return startsWith("http://") || startsWith("https://");
}
}  // namespace

// kind: 0 an answer, 1 no answer (network error); status is the server's.
extern "C" EMSCRIPTEN_KEEPALIVE void web_http_answered(void* client, int id, int kind,
                                                       int status, const char* body,
                                                       size_t length, const char* error) {
    // The page's pointer is compared but not dereferenced, so an answer for a client since
    // destroyed or replaced is dropped.
    if (client != gClient || !gClient) return;
    engine::HttpResponse r;
    r.networkError = kind != 0;
    r.status = r.networkError ? 0 : status;
    // A 404 is still an answer: httpError is set, networkError stays false and the body is kept. A
    // network error reports status 0.
    r.httpError = !r.networkError && status >= 400;
    if (!r.networkError && body) r.body.assign(body, length);
    if (r.networkError) r.error = error && *error ? error : "no answer";
    else if (r.httpError) r.error = "the server answered " + std::to_string(status);
    gClient->answered(id, std::move(r));
}

namespace platform::web {

FetchHttpClient::FetchHttpClient(std::chrono::milliseconds totalTimeout)
    : timeout_(totalTimeout) {
    gClient = this;
}

FetchHttpClient::~FetchHttpClient() {
    if (gClient == this) gClient = nullptr;
    for (auto& [id, request] : pending_) {
        engine::HttpResponse r;
        r.networkError = true;
        r.error = "the game stopped before the answer came";
        request->finish(std::move(r));
    }
}

std::shared_ptr<engine::HttpRequest> FetchHttpClient::get(const std::string& url,
                                                          size_t maxBodyBytes) {
    auto request = std::make_shared<engine::HttpRequest>();
    auto fail = [&](std::string why) {
        engine::HttpResponse r;
        r.networkError = true;
        r.error = std::move(why);
        request->finish(std::move(r));
        return request;
    };
    if (!webAddress(url)) return fail("only http and https addresses are fetched, not '" + url + "'");
    if (!web_http_online()) return fail("the browser is offline");
    if (!probe_.empty() && url == probe_) {
        engine::HttpResponse r;
        r.status = 200;
        request->finish(std::move(r));
        return request;
    }
    int id = nextId_++;
    // Filed before the fetch starts, so that the answer finds its request however soon it comes.
    pending_.emplace(id, request);
    web_http_get(this, id, url.c_str(), double(maxBodyBytes), double(timeout_.count()));
    return request;
}

void FetchHttpClient::answered(int id, engine::HttpResponse response) {
    auto it = pending_.find(id);
    // An id no longer pending, as with a second answer to one request, is ignored.
    if (it == pending_.end()) return;
    it->second->finish(std::move(response));
    pending_.erase(it);
}

}  // namespace platform::web
