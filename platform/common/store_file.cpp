/*
 * Examines a store's path without changing anything, and moves a damaged store out of the way by
 * giving its files second names before the first ones go. `keepStoreAside` works in two passes,
 * and the removing pass starts only when each file present has its new name. File system errors
 * are collected in error codes and become a message or an empty result.
 */
#include "platform/common/store_file.h"

#include "engine/log.h"

#include <fcntl.h>
#include <fmt/chrono.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

namespace platform {

namespace {

// The length is given because the header ends in a zero byte; built from the literal alone the
// view would stop at 15 characters.
constexpr std::string_view kHeader{"SQLite format 3\0", 16};

bool isPresent(const std::filesystem::path& p) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link still counts as a name in
    // use.
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found &&
           !ec;
}

void syncFile(const std::filesystem::path& p) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A second name for `from`: a hard link, or where links are not to be had, a copy on disk.
bool addName(const std::filesystem::path& from, const std::filesystem::path& to,
             std::error_code& ec) {
    std::filesystem::create_hard_link(from, to, ec);
    if (!ec) return true;
    ec.clear();
    std::filesystem::copy_file(from, to, ec);
    if (ec) return false;
    // A link shares the data of the old file, but a copy is new data and must reach the disk
    // before the old name is removed.
    syncFile(to);
    return true;
}

}  // namespace

std::optional<std::string> unusableStoreFile(const std::filesystem::path& file) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    // Tested before `ec`, because an absent file may set the error code too and is a normal start
    // for a new store.
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (ec) return fmt::format("cannot be examined ({})", ec.message());
    if (std::filesystem::is_directory(status)) return std::string("is a folder, not a file");
    if (!std::filesystem::is_regular_file(status)) return std::string("is not a plain file");
    // Opening the file is the test for read permission.
    if (std::ifstream in(file, std::ios::binary); !in)
        return fmt::format("cannot be read ({})", std::strerror(errno));
    return std::nullopt;
}

bool isForeignFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char head[kHeader.size()] = {};
    in.read(head, static_cast<std::streamsize>(sizeof head));
    auto got = static_cast<size_t>(in.gcount());
    // A short file compares only what was read: five bytes of text give got = 5, differ from the
    // 16-byte header and make the file foreign. An empty file gives got = 0 and false.
    return got > 0 && std::string_view(head, got) != kHeader;
}

std::optional<std::filesystem::path> keepStoreAside(const std::filesystem::path& file,
                                                    const std::function<void()>& afterStep) {
    static constexpr const char* kSuffixes[] = {"", "-wal", "-shm"};
    std::string stamp = fmt::format("{:%Y%m%d-%H%M%S}", fmt::gmtime(std::time(nullptr)));
    std::filesystem::path aside;
    // Two stores moved within the same second would share a stamp, so "-1", "-2" and so on are
    // tried. All three names must be free, or an older journal could end up beside the new copy.
    for (int n = 0;; ++n) {
        aside = file.string() + ".damaged-" + stamp + (n ? fmt::format("-{}", n) : "");
        bool free = true;
        for (const char* suffix : kSuffixes) free = free && !isPresent(aside.string() + suffix);
        if (free) break;
    }
    auto step = [&] {
        if (afterStep) afterStep();
    };

    // New names first, the database before its journals: until the last link is made the
    // old names still hold the whole store.
    std::vector<std::filesystem::path> made;
    for (const char* suffix : kSuffixes) {
        std::filesystem::path from = file.string() + suffix, to = aside.string() + suffix;
        if (!isPresent(from)) continue;
        std::error_code ec;
        if (!addName(from, to, ec)) {
            engine::log::error("Store '{}' cannot be kept aside as '{}': {}", file.string(),
                               aside.string(), ec.message());
            // Takes back the names made so far. The old names have not been touched yet, so the
            // store is as it was.
            for (const auto& p : made) std::filesystem::remove(p, ec);
            return std::nullopt;
        }
        made.push_back(to);
        step();
    }
    // Then the old names, journals before the database: a database left behind without its
    // journals is only ever an older state of the copy kept aside.
    for (const char* suffix : {"-wal", "-shm", ""}) {
        std::filesystem::path old = file.string() + suffix;
        if (!isPresent(old)) continue;
        std::error_code ec;
        std::filesystem::remove(old, ec);
        // The new names stay in this case, since they already hold the whole store.
        if (ec) {
            engine::log::error("Store '{}' was kept aside as '{}' but '{}' cannot be removed: {}",
                               file.string(), aside.string(), old.string(), ec.message());
            return std::nullopt;
        }
        step();
    }
    return aside;
}

}  // namespace platform
