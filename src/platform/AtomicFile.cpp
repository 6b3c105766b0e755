/*
 * Replaces a file's content so that a reader finds either the old bytes or the new ones, not a
 * half-written mix. write() fills a temporary file in the target's directory, flushes it, renames
 * it over the target and then flushes the directory. A failed system call comes back as a Result
 * with a message. removeLeftovers() deletes temporaries that an interrupted write left behind.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace platform {

namespace {

std::string errnoText(int err) { return std::strerror(err); }

AtomicFile::Result failure(const std::string& what, const std::filesystem::path& file, int err) {
    return {false, what + " " + file.string() + ": " + errnoText(err)};
}

// One write() may take fewer bytes than asked: if 4 of 10 go out, p moves on by 4 and the loop
// offers the other 6.
bool writeAll(int fd, std::string_view bytes, int& err) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

int fsyncRetrying(int fd) {
    int rc;
    do rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

AtomicFile::Result AtomicFile::write(const std::filesystem::path& target, std::string_view bytes) {
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";

    // Next to the target, because rename() cannot cross file systems; mkostemp replaces the six X
    // in place.
    std::string temp = target.string() + TEMP_INFIX + "XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return failure("cannot create a temporary file next to", target, errno);

    auto abandon = [&](const std::string& what, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return failure(what, temp, err);
    };

    int err = 0;
    if (!writeAll(fd, bytes, err)) return abandon("cannot write", err);
    if (fsyncRetrying(fd) != 0) return abandon("cannot flush", errno);
    int closed = ::close(fd);
    // Marks the descriptor as gone, so that abandon() does not close it a second time.
    fd = -1;
    if (closed != 0) return abandon("cannot close", errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return abandon("cannot rename over " + target.string() + " from", errno);

    // The rename is only durable once the directory entry is on disk.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on the target already holds the new bytes, even when the result reports failure.
    if (dirFd < 0) return failure("written, but cannot open the directory to flush it:", dir, errno);
    int rc = fsyncRetrying(dirFd);
    // Saved before close() can overwrite errno.
    int syncErr = errno;
    ::close(dirFd);
    // Some file systems do not flush directories at all and say so with EINVAL.
    if (rc != 0 && syncErr != EINVAL) return failure("written, but cannot flush the directory", dir, syncErr);
    return {true, {}};
}

// Call it while no write to this target is running, since a live temporary matches the prefix too.
int AtomicFile::removeLeftovers(const std::filesystem::path& target) {
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    const std::string prefix = target.filename().string() + TEMP_INFIX;
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code rmEc;
        if (it->is_regular_file(rmEc) && std::filesystem::remove(it->path(), rmEc)) ++removed;
    }
    return removed;
}

}  // namespace platform
