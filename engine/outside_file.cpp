#include "engine/outside_file.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

OutsideFile refused(std::string problem) {
    OutsideFile out;
    out.problem = std::move(problem);
    return out;
}

}  // namespace

OutsideFile readOutsideFile(const std::filesystem::path& file, size_t maxBytes) {
    // Without O_NONBLOCK opening a pipe waits for a writer; the type is only known once the
    // file is open, so that nothing can swap it in between.
    Descriptor d{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (d.fd < 0) {
        if (errno == ENOENT) {
            OutsideFile out = refused("does not exist");
            out.missing = true;
            return out;
        }
        return refused(fmt::format("cannot be opened ({})", std::strerror(errno)));
    }
    struct stat st {};
    if (::fstat(d.fd, &st) != 0)
        return refused(fmt::format("cannot be examined ({})", std::strerror(errno)));
    if (!S_ISREG(st.st_mode)) return refused("is not a regular file");
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        return refused(fmt::format("is larger than {} bytes", maxBytes));

    // One byte past the cap tells a file that grew since it was examined.
    std::string text(static_cast<size_t>(st.st_size) + 1, '\0');
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = ::read(d.fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refused(fmt::format("cannot be read ({})", std::strerror(errno)));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
        if (got > maxBytes) return refused(fmt::format("is larger than {} bytes", maxBytes));
        if (got == text.size()) text.resize(std::min(text.size() * 2, maxBytes + 1));
    }
    text.resize(got);
    OutsideFile out;
    out.text = std::move(text);
    return out;
}

}  // namespace engine
