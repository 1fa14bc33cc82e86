#pragma once
// Where the program finds what it loads besides itself. An installed program keeps its
// content and its desktop module in folders at fixed places relative to its own (the build
// sets them: from games/ to share/wealth-run and to the library folder's wealth-run/); the
// build's own program, and a copy of it, use the source tree's content and the module beside
// the program.

#include <filesystem>
#include <vector>

namespace install_layout {

/// The content folder a run uses when none is named on the command line: the installed one
/// when the program sits in an installed layout, else the source tree's.
std::filesystem::path contentFolder();

/// Where the desktop module may be, in the order it is looked for: the installed library
/// folder, then beside the program. Empty when the program's folder cannot be read.
std::vector<std::filesystem::path> desktopModuleCandidates();

}  // namespace install_layout
