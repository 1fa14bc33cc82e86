#pragma once
// Fetches the remote ad configuration and answers the interstitial frequency. Until a
// configuration has been read the frequency is 0 (interstitials and banners off) and every
// read of it tries the download again.

#include "services/ad_configuration.h"

#include "engine/engine.h"

#include <optional>
#include <string>

namespace Tamsel {

class AdFileDownloader : public engine::Component {
public:
    /// A configuration is a few dozen bytes; anything much longer is not one.
    static constexpr size_t kMaxConfigurationBytes = 64 * 1024;

    /// The last configuration read; none before.
    std::optional<parseJSON_AdManager> JsonData;
    bool checkFreq = false;
    int freq = 0;

    /// Interstitials every this many opportunities; 0 for none. Never fails.
    int Frequency();

    /// Downloads the configuration from the "adConfigUrl" setting.
    engine::Routine GetText();
    /// Takes the configuration in `jsonString`; text that is not a configuration changes
    /// nothing.
    void Processjson(const std::string& jsonString);

    /// Whether a download is under way.
    bool downloading() const;

protected:
    void onStart() override;

private:
    /// At most one download at a time: reads during a download wait for its answer.
    void startDownload();
    int readFrequency();

    engine::RoutineHandle download_;
};

}  // namespace Tamsel
