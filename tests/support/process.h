#pragma once
// Runs one of the project's programs and collects what it prints.

#include "platform/temp_dir.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace testing_support {

struct ProcessResult {
    int status = -1;  // as pclose gives it: 0 for a clean exit with code 0
    std::string out;
};

/// `program` followed by `args` through the shell; standard error is dropped.
inline ProcessResult runProgram(const std::string& program, const std::string& args) {
    std::string command = program + " " + args + " 2>/dev/null";
    ProcessResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    r.status = pclose(pipe);
    return r;
}

struct CommandRun {
    int exitCode = -1;  // as bash gives it: 128 + the signal for one that was killed
    std::string out;
    std::string err;
};

/// `command` run by bash (so it may set variables, change folders, use timeout), with what it
/// prints on standard output and standard error.
inline CommandRun runCommand(const std::string& command) {
    TempDir io;
    const std::string redirected =
        "{ " + command + "; } >'" + (io / "out").string() + "' 2>'" + (io / "err").string() + "'";
    std::string quoted;
    for (char c : redirected) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    const int status = std::system(("bash -c '" + quoted + "'").c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(io / "out"), readFile(io / "err")};
}

/// The game's program with `args`, after `prefix` (variables to set, or a command it runs
/// under).
inline CommandRun runGame(const std::string& args, const std::string& prefix = {}) {
    return runCommand(prefix + " " + RUNNER_BINARY + " " + args);
}

}  // namespace testing_support
