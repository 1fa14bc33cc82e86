#pragma once
// Runs the runner program as a player or a tool would, and reads what it prints.

#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct ProgramResult {
    int status = -1;
    std::string out;
};

/// `runner` with `args`; standard error is dropped.
inline ProgramResult runRunner(const std::string& args) {
    std::string command = std::string(RUNNER_BINARY) + " " + args + " 2>/dev/null";
    ProgramResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    r.status = pclose(pipe);
    return r;
}

}  // namespace testing_support
