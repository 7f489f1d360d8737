/*
 * Writes a whole file by way of a temporary beside it. mkostemp creates a new name from the path
 * and opens it exclusively, then the mode is narrowed and the bytes are written and synced. The
 * temporary is closed and renamed over the path, and the folder is synced last. Every failure up
 * to and including the rename unlinks the temporary and sets error from errno.
 */
#include "tools/skarvel-cli/FreshFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

bool WriteFreshFile(const std::string& path, std::string_view bytes, std::string& error) {
    std::string name = path + ".XXXXXX";
    std::vector<char> temporary(name.begin(), name.end());
    temporary.push_back('\0');
    // O_CLOEXEC keeps the descriptor from passing into any child process started while it is open.
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    auto fail = [&](const std::string& what) {
        error = what + ": " + std::strerror(errno);
        close(fd);
        unlink(temporary.data());
        return false;
    };
    if (fchmod(fd, 0600) != 0)
        return fail(temporary.data());
    // Short writes are continued from where they stopped, and EINTR is retried. A zero return is
    // taken as a failure so that the loop cannot spin forever.
    for (size_t written = 0; written < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(temporary.data());
        written += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0)
        return fail(temporary.data());
    // The close result is checked because a write error can show up only at close; the descriptor
    // is gone either way, so only the unlink follows.
    if (close(fd) != 0) {
        error = std::string(temporary.data()) + ": " + std::strerror(errno);
        unlink(temporary.data());
        return false;
    }
    if (std::rename(temporary.data(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        unlink(temporary.data());
        return false;
    }
    // The rename lives in the folder: synced too, so a crash right after leaves the new file
    // or the old one, never neither. A folder that cannot be synced costs only that guarantee.
    const size_t slash = path.rfind('/');
    // For example, "report.json" gives ".", "/report.json" gives "/", and "out/report.json" gives
    // "out".
    const std::string folder =
        slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}
