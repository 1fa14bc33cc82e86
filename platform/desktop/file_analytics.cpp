#include "platform/desktop/file_analytics.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/common/analytics_line.h"


#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::desktop {

FileAnalytics::FileAnalytics(const std::filesystem::path& file) {
    if (file.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Opening a pipe to write waits for a reader: the file is opened without waiting, and
    // kept only when it is a regular file.
    fd_ = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                 0644);
    std::string problem = fd_ < 0 ? std::strerror(errno) : "";
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        problem = "it is not a regular file";
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ >= 0) {
        ::fcntl(fd_, F_SETFL, O_APPEND);
        return;
    }
    engine::log::error("Analytics file '{}' cannot be opened ({}); events are not kept",
                       file.string(), problem);
}

FileAnalytics::~FileAnalytics() {
    if (fd_ >= 0) ::close(fd_);
}

void FileAnalytics::append(const char* service, std::string_view name,
                           const engine::EventParameters& parameters) {
    if (fd_ < 0) return;
    std::string text = analyticsLine(service, name, parameters) + '\n';
    // One write per line keeps lines whole in the file even beside another writer.
    std::string_view rest = text;
    while (!rest.empty()) {
        ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A full disk would fail every line the same way: said once.
            engine::log::error("Analytics file cannot be written ({}); events are not kept",
                               std::strerror(errno));
            ::close(fd_);
            fd_ = -1;
            return;
        }
        rest.remove_prefix(size_t(n));
    }
}

void FileAnalytics::customEvent(std::string_view name, const engine::EventParameters& parameters) {
    append("engine", name, parameters);
}

void FileAnalytics::customData(std::string_view name, const engine::EventParameters& parameters) {
    append("services", name, parameters);
}

void FileAnalytics::checkAndFixDependencies(std::function<void(engine::DependencyStatus)> done) {
    // Goes through the current engine instead of calling done directly, so the caller's code does
    // not run inside its own request.
    engine::Engine::current().delayedCall(
        0.f, true, [done = std::move(done)] { done(engine::DependencyStatus::Available); });
}

void FileAnalytics::logEvent(std::string_view name) {
    // The collection switch governs app events alone and starts off, so those logged before it is
    // enabled are lost.
    if (collecting_) append("app", name, {});
}

}  // namespace platform::desktop
