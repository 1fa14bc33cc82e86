/*
 * Loads the desktop module on the first call and keeps the outcome, the entry or the reason it
 * failed, for later calls.
 */
#include "app/desktop_entry.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace {

// Built beside the program by the same build.
constexpr const char* kModuleFile = "runner_desktop.so";

}  // namespace

const DesktopEntry* desktopEntry(std::string& why) {
    static const DesktopEntry* entry = nullptr;
    static std::string problem;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so that a failure is remembered too: later calls give the same
        // reason without trying again.
        tried = true;
        std::error_code ec;
        // Looked for beside the program itself, never along a search path.
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) {
            problem = "the program's own folder cannot be found (" + ec.message() + ")";
        } else if (void* module =
                       dlopen((self.parent_path() / kModuleFile).c_str(), RTLD_NOW | RTLD_LOCAL)) {
            // The module is never closed, because the entry and the functions it points to live
            // inside it.
            entry = static_cast<const DesktopEntry*>(dlsym(module, kDesktopEntrySymbol));
            if (!entry) problem = std::string(kModuleFile) + " offers no desktop entry";
        } else {
            const char* error = dlerror();
            problem = error ? error : "the desktop module cannot be loaded";
        }
    }
    if (!entry) why = problem;
    return entry;
}
