/*
 * Downloads the remote ad configuration and turns it into the interstitial frequency that
 * AdManager counts against. The request runs as a coroutine and hands its body to Processjson,
 * which fills JsonData, freq and checkFreq for later reads by Frequency(). Until something has
 * been stored, a read gives 0 and starts a request unless one is already running.
 */
#include "services/ad_file_downloader.h"

#include "engine/guard.h"
#include "services/ads.h"

ENGINE_REGISTER_COMPONENT(Tamsel::AdFileDownloader, "AdFileDownloader");

namespace Tamsel {

void AdFileDownloader::onStart() {
    startDownload();
}

bool AdFileDownloader::downloading() const {
    return download_ && engine::Engine::current().scheduler().running(download_);
}

void AdFileDownloader::startDownload() {
    if (downloading()) return;
    download_ = startRoutine(GetText());
}

int AdFileDownloader::Frequency() {
    int frequency = 0;
    // A throw leaves the assignment undone, so the caller gets 0, which means no ads.
    engine::attempt([&] { frequency = readFrequency(); },
                    [](std::string_view what) { engine::log::warn("Ad frequency: {}", what); });
    return frequency;
}

int AdFileDownloader::readFrequency() {
    if (!checkFreq || !JsonData) {
        startDownload();
        return 0;
    }
    if (JsonData->isInReview == 1) {
        std::optional<float> version = VersionNumber(engine::Engine::current().app().version());
        // A version that is not a plain number cannot be compared: no ads at all.
        if (!version) return 0;
        // With reviewVersion 1.2, an installed "1.2" gets reviewAdfrequency, while "1.1" falls
        // through to the normal frequency.
        if (*version == JsonData->reviewVersion) return JsonData->reviewAdfrequency;
    }
    return freq;
}

engine::Routine AdFileDownloader::GetText() {
    const std::string url = engine::Engine::current().app().setting("adConfigUrl");
    std::shared_ptr<engine::HttpRequest> request =
        engine::Engine::current().http().get(url, kMaxConfigurationBytes);
    co_await engine::waitFor(*request);
    const engine::HttpResponse& answer = request->value();
    if (!answer.ok()) {
        engine::log::info("Ad configuration download failed: {}", answer.error);
        co_return;
    }
    engine::guarded("Ad configuration", [&] { Processjson(answer.body); });
}

void AdFileDownloader::Processjson(const std::string& jsonString) {
    std::optional<parseJSON_AdManager> record = parseJSON_AdManager::FromJson(jsonString);
    if (!record) return;
    JsonData = record;
    checkFreq = true;
    freq = JsonData->frequency;
    if (!AdManager::Instance) throw std::runtime_error("there is no ad manager to count for");
    // Starting the count at the full frequency lets the first opportunity show: with 3, the next
    // call counts 4, which is not below 3.
    AdManager::Instance->fCount = JsonData->frequency;
}

}  // namespace Tamsel
