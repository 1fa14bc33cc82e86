#pragma once
// Runs one of the project's programs and collects what it prints on standard output.

#include <array>
#include <cstdio>
#include <string>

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

}  // namespace testing_support
