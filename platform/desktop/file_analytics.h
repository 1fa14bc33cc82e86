#pragma once
// The desktop's analytics: every event of the three services is appended as one JSON line
// to a file in the user data folder, so a player or a tool can read what was reported.

#include "engine/analytics.h"

#include <filesystem>

namespace platform::desktop {

class FileAnalytics final : public engine::EngineAnalytics,
                            public engine::ServicesAnalytics,
                            public engine::AppAnalytics {
public:
    /// Appends to `file` (its folder is made when missing); when it cannot be opened, or is
    /// not a regular file (a pipe would stall the game), the events are dropped and that is
    /// logged once. An empty `file` keeps the events nowhere.
    explicit FileAnalytics(const std::filesystem::path& file);
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    void customEvent(std::string_view name, const engine::EventParameters& parameters) override;
    void customData(std::string_view name, const engine::EventParameters& parameters) override;
    /// The file needs nothing: the answer is "available", one frame later.
    void checkAndFixDependencies(std::function<void(engine::DependencyStatus)> done) override;
    void setCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    void logEvent(std::string_view name) override;

private:
    void append(const char* service, std::string_view name,
                const engine::EventParameters& parameters);
    int fd_ = -1;
    bool collecting_ = false;
};

}  // namespace platform::desktop
