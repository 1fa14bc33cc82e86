#pragma once
// Replacing a file so that a crash or a power cut leaves either the old text or the new
// one, never a mix: the text goes to a temporary file beside it, is flushed to the disk,
// and the temporary file is then renamed over the old one.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// False (with the reason in `error`) when the file could not be replaced; the old file is
/// then left as it was.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view text,
                         std::string* error = nullptr);

}  // namespace platform
