#pragma once
// HTTP GET through libcurl on one worker thread that runs every transfer side by side; the
// main thread only polls the answers. Each transfer is bounded by a connect timeout, a total
// timeout and the caller's body-size cap, follows a few redirects, and speaks http and
// https only (a redirect cannot lead it to files or other protocols).

#include "engine/http.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::desktop {

class CurlHttpClient final : public engine::HttpClient {
public:
    struct Options {
        std::chrono::milliseconds connectTimeout{5000};
        std::chrono::milliseconds totalTimeout{15000};
        long maxRedirects = 5;
    };

    CurlHttpClient();
    explicit CurlHttpClient(Options options);
    /// Requests still under way end as network errors.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<engine::HttpRequest> get(const std::string& url, size_t maxBodyBytes) override;

private:
    struct Job {
        std::string url;
        size_t maxBodyBytes;
        std::shared_ptr<engine::HttpRequest> request;
    };
    struct Transfer;

    void work();

    Options options_;
    std::mutex mutex_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    void* multi_ = nullptr;
    std::thread worker_;
};

}  // namespace platform::desktop
