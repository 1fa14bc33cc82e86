/*
 * Finds the desktop module among its candidate places, loads it and hands out the table of
 * functions it exports. The search runs once per process: the table and the reason for a failure
 * are kept in statics, so later calls repeat the first answer.
 */
#include "app/desktop_entry.h"
#include "app/install_layout.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace {

/// Loads the first of the module's places that holds a file; looked for only there, never
/// along a search path.
const DesktopEntry* loadDesktopEntry(std::string& problem) {
    const auto candidates = install_layout::desktopModuleCandidates();
    if (candidates.empty()) {
        problem = "the program's own folder cannot be found";
        return nullptr;
    }
    for (const std::filesystem::path& file : candidates) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* error = dlerror();
            problem = error ? error : file.string() + " cannot be loaded";
            // A file that exists but does not load ends the search; the next place is not tried.
            return nullptr;
        }
        auto entry = static_cast<const DesktopEntry*>(dlsym(module, kDesktopEntrySymbol));
        if (!entry) problem = file.string() + " offers no desktop entry";
        return entry;
    }
    problem = "the desktop module is missing: neither " + candidates[0].string() + " nor " +
              candidates[1].string() + " exists";
    return nullptr;
}

}  // namespace

const DesktopEntry* desktopEntry(std::string& why) {
    // Declared before entry, whose initialiser writes the reason into it.
    static std::string problem;
    static const DesktopEntry* entry = loadDesktopEntry(problem);
    if (!entry) why = problem;
    return entry;
}
