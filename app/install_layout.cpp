/*
 * Works out content and module places from the folder of the running executable, as the system
 * reports it, so the current directory plays no part. Content falls back to the path built in.
 */
#include "app/install_layout.h"

#include <system_error>

namespace install_layout {

namespace {

constexpr const char* kModuleFile = "runner_desktop.so";

/// The folder of the running program's file; empty when it cannot be read.
std::filesystem::path programFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

}  // namespace

std::filesystem::path contentFolder() {
    const std::filesystem::path folder = programFolder();
    if (!folder.empty()) {
        std::error_code ec;
        // Normalised by text alone, so links are not followed: /a/games joined with ../share
        // becomes /a/share.
        std::filesystem::path installed = (folder / RUNNER_INSTALLED_CONTENT).lexically_normal();
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return RUNNER_CONTENT_DIR;
}

std::vector<std::filesystem::path> desktopModuleCandidates() {
    const std::filesystem::path folder = programFolder();
    if (folder.empty()) return {};
    // Always two entries; the loader's missing-module message indexes both.
    return {(folder / RUNNER_INSTALLED_MODULE_DIR / kModuleFile).lexically_normal(),
            folder / kModuleFile};
}

}  // namespace install_layout
