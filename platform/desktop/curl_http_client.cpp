/*
 * Runs HTTP GETs on one worker thread through a single curl multi handle. get() queues a job and
 * wakes the worker; work() turns jobs into Transfers, drives them together and finishes each
 * request with what Transfer::answer makes of the result. The queue and the stop flag are shared
 * under the mutex, while the running transfers belong to the worker alone. A request that cannot
 * be started, or that shutdown cuts off, is finished as a failure too, so whoever polls it is not
 * left waiting.
 */
#include "platform/desktop/curl_http_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <map>
#include <mutex>

namespace platform::desktop {

namespace {

// curl_global_init sets up state for the whole process, so several clients, even on different
// threads, share one call.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

engine::HttpResponse failure(std::string error) {
    engine::HttpResponse r;
    r.networkError = true;
    r.error = std::move(error);
    return r;
}

}  // namespace

// One running GET. Curl holds raw pointers to this object and to errorText, so it must stay at one
// address until its easy handle is cleaned up; the unique_ptr in the worker's map keeps it there.
struct CurlHttpClient::Transfer {
    Job job;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // Curl calls this for each piece of the body. With a cap of 1000 and 900 bytes held, a piece
    // of 200 would make 1100 and is refused whole, while a piece of 100 lands exactly on the cap
    // and is kept.
    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        if (t->body.size() + bytes > t->job.maxBodyBytes) {
            t->tooLarge = true;
            return 0;  // anything short of the whole chunk ends the transfer
        }
        t->body.append(data, bytes);
        return bytes;
    }

    engine::HttpResponse answer(CURLcode code) {
        // The size comes first because a refused chunk otherwise looks like a plain curl write
        // error. The curl code covers the other case, a length announced by the server that is
        // already above the cap.
        if (tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            return failure(fmt::format("The answer is longer than {} bytes", job.maxBodyBytes));
        if (code != CURLE_OK) {
            std::string detail = errorText[0] ? errorText : curl_easy_strerror(code);
            return failure(detail);
        }
        engine::HttpResponse r;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
        // An HTTP error keeps its body: a 404 sets httpError and the text "HTTP 404", and still
        // hands over the page that came with it.
        if (r.status >= 400) {
            r.httpError = true;
            r.error = fmt::format("HTTP {}", r.status);
        }
        r.body = std::move(body);
        return r;
    }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : options_(options) {
    initialiseCurlOnce();
    // The worker reads multi_ without the lock, so the handle must exist before the thread starts.
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { work(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The wake-up is the multi call that curl allows from another thread. The clean-up has to wait
    // for the join, since the worker uses the handle until it returns.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<engine::HttpRequest> CurlHttpClient::get(const std::string& url,
                                                         size_t maxBodyBytes) {
    auto request = std::make_shared<engine::HttpRequest>();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            request->finish(failure("The network client has stopped"));
            return request;
        }
        queue_.push_back({url, maxBodyBytes, request});
    }
    // A wake-up sent while the worker is not polling makes its next poll return at once, so a job
    // queued just after the swap in work() does not wait out the poll's full second.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return request;
}

void CurlHttpClient::work() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    for (;;) {
        std::deque<Job> jobs;
        bool stopping;
        {
            std::lock_guard lock(mutex_);
            jobs.swap(queue_);
            stopping = stopping_;
        }
        if (stopping) {
            for (Job& job : jobs) job.request->finish(failure("The network client has stopped"));
            break;
        }
        for (Job& job : jobs) {
            auto t = std::make_unique<Transfer>();
            t->job = std::move(job);
            t->easy = curl_easy_init();
            if (!t->easy) {
                t->job.request->finish(failure("The transfer could not be made"));
                continue;
            }
            CURL* e = t->easy;
            curl_easy_setopt(e, CURLOPT_URL, t->job.url.c_str());
            // Keeps curl from using signals for its timeouts, which is unsuitable in a program
            // with several threads.
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, options_.maxRedirects);
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                             static_cast<long>(options_.connectTimeout.count()));
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                             static_cast<long>(options_.totalTimeout.count()));
            curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                             static_cast<curl_off_t>(t->job.maxBodyBytes));
            curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
            curl_multi_add_handle(multi, e);
            transfers.emplace(e, std::move(t));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = transfers.find(msg->easy_handle);
            if (it == transfers.end()) continue;
            Transfer& t = *it->second;
            // The request is finished before the clean-up because answer() reads from the live
            // easy handle, and msg is no longer valid once that handle is removed.
            t.job.request->finish(t.answer(msg->data.result));
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            transfers.erase(it);
        }
        // Sleeps until a socket is ready, a timeout is due or a new request wakes it.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, t] : transfers) {
        t->job.request->finish(failure("The network client has stopped"));
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
}

}  // namespace platform::desktop
