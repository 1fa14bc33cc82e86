#pragma once
// Reading a file that comes from outside the program (content, settings, scripts, reminders):
// only a regular file (after links) is read, only up to a size cap, and never in a way that can
// wait: a pipe, a device or a file that grows without end is refused with the reason.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Largest outside file read, in bytes (content files, settings, scripts, reminders).
inline constexpr size_t kMaxOutsideFileBytes = 4u << 20;

struct OutsideFile {
    /// The whole text; nothing when the file is refused.
    std::optional<std::string> text;
    /// Why it was refused, to follow the file's name: "does not exist", "is not a regular
    /// file", "is larger than ... bytes", "cannot be read (...)".
    std::string problem;
    /// The file is simply not there (a first launch, an optional file).
    bool missing = false;
};

/// Reads `file` whole when it is a regular file of at most `maxBytes`.
OutsideFile readOutsideFile(const std::filesystem::path& file,
                            size_t maxBytes = kMaxOutsideFileBytes);

}  // namespace engine
