#include "platform/common/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

bool fail(std::string* error, std::string what) {
    if (error) *error = std::move(what) + ": " + std::strerror(errno);
    return false;
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // write may take only part of the text: if 4096 of 10000 bytes go out, the loop comes back
        // with the other 5904.
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(size_t(n));
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& file, std::string_view text,
                         std::string* error) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    // A fresh file of our own: whatever was left under the temporary name (a link among
    // them) is not written through.
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot create " + temp.string());
    bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    int savedErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        errno = savedErrno;
        return fail(error, "cannot write " + temp.string());
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        savedErrno = errno;
        ::unlink(temp.c_str());
        errno = savedErrno;
        return fail(error, "cannot replace " + file.string());
    }
    // The rename itself reaches the disk with the folder's entry.
    std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform
