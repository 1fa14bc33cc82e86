#pragma once
// Where the program finds what it loads besides itself. An installed program keeps its
// content and its desktop module in folders at fixed places relative to its own (from the
// install prefix's bin/ to share/wealth-run and lib/wealth-run); the build's own program, and
// a copy of it, use the source tree's content and the module beside the program.

#include <filesystem>
#include <vector>

namespace install_layout {

/// The folder of the running program's file; empty when it cannot be read.
std::filesystem::path programFolder();

/// The content folder a run uses when none is named on the command line: the installed one
/// when the program sits in an installed layout, else the source tree's.
std::filesystem::path contentFolder();

/// Where the desktop module may be, in the order it is looked for: the installed library
/// folder, then beside the program. Empty when the program's folder cannot be read.
std::vector<std::filesystem::path> desktopModuleCandidates();

}  // namespace install_layout
