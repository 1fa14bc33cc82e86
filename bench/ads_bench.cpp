// One frame of play while the remote ad configuration is downloading (the server holds the
// answer back) against one without a download: the download runs on the HTTP worker
// thread, so the two should cost the same.

#include "core/gameplay.h"
#include "engine/log.h"
#include "meta/profile.h"
#include "meta/settings.h"
#include "platform/common/sqlite_store.h"
#include "platform/desktop/curl_http_client.h"
#include "platform/headless/headless_platform.h"
#include "services/ads.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

/// A local server whose one page never answers until the server goes.
class HangingServer {
public:
    HangingServer() {
        server_.set_tcp_nodelay(true);
        server_.Get("/ads.json", [this](const httplib::Request&, httplib::Response& r) {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return stopping_; });
            r.status = 503;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping a server whose loop has not begun would leave the loop waiting forever.
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~HangingServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ads.json"; }

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    int port_ = 0;
};

bool StartRun(engine::Engine& e) {
    Profile::Instance()->Level(1);
    e.world().loadScene("Gameplay");
    e.step();
    if (!Gameplay::Instance) return false;
    Gameplay::Instance->Play();
    e.run(120);
    return Gameplay::Instance && Gameplay::Instance->IsPlaying();
}

void BM_FrameWithConfigDownload(benchmark::State& state) {
    const bool downloading = state.range(0) == 1;
    engine::log::setQuiet(true);
    HangingServer server;
    platform::desktop::CurlHttpClient::Options options;
    options.totalTimeout = 1h;
    platform::desktop::CurlHttpClient client(options);
    platform::headless::HeadlessPlatform platform;
    platform::SqliteStore store;
    platform.setStore(&store);
    platform.setHttp(&client);
    engine::Engine e(platform.services());
    // Without a download the address is empty: every attempt fails at once.
    e.app().setSetting("adConfigUrl", downloading ? server.url() : "");
    e.app().setSetting("connectivityProbeUrl", "");
    Settings::isCCPA_GDPR(true);
    e.world().loadScene("Main");
    e.step();
    if (!StartRun(e)) {
        state.SkipWithError("the run did not start");
        return;
    }
    int64_t frames = 0, framesDownloading = 0;
    for (auto _ : state) {
        e.step();
        ++frames;
        if (AdManager::Instance && AdManager::Instance->fd->downloading()) ++framesDownloading;
        if (!Gameplay::Instance->IsPlaying()) {
            state.PauseTiming();
            if (!StartRun(e)) state.SkipWithError("the run did not start again");
            state.ResumeTiming();
        }
    }
    state.counters["downloading"] =
        static_cast<double>(framesDownloading) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWithConfigDownload)
    ->ArgName("downloading")
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace
