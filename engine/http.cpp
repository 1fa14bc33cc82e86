#include "engine/http.h"

namespace engine {

namespace {

class OfflineHttp final : public HttpClient {
public:
    // One shared answer: asking costs no allocation, however often a routine asks.
    std::shared_ptr<HttpRequest> get(const std::string&, size_t) override { return answer_; }

private:
    std::shared_ptr<HttpRequest> answer_ =
        finished(HttpResponse{true, false, 0, {}, "No network connection (offline build)"});
};

}  // namespace

HttpClient& offlineHttp() {
    static OfflineHttp client;
    return client;
}

}  // namespace engine
