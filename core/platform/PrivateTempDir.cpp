#include "core/platform/PrivateTempDir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
bool IsPrivateDir(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}
} // namespace

std::string PrivateTempDir(std::string_view base) {
    std::string root(base);
    if (root.empty()) {
        const char* env = std::getenv("TMPDIR");
        root = (env && *env) ? env : "/tmp";
    }
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();

    const std::string fixed = root + "/skarvel-" + std::to_string(geteuid());
    if (mkdir(fixed.c_str(), 0700) == 0 || errno == EEXIST) {
        if (IsPrivateDir(fixed))
            return fixed + "/";
    }
    // Somebody else holds the usual name (or it is not safe): take a fresh unique folder.
    std::string tmpl = fixed + "-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr)
        return {};
    return std::string(buf.data()) + "/";
}

namespace {
bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    size_t left = size;
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

bool WriteFileNoFollow(const std::string& path, const void* data, size_t size, unsigned mode) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(mode));
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, data, size);
    if (close(fd) != 0)
        ok = false;
    return ok;
}

bool WritePrivateFile(const std::string& dir, const std::string& name, const void* data,
                      size_t size) {
    if (dir.empty() || name.empty() || name.find('/') != std::string::npos)
        return false;
    const std::string path = dir + name;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return false; // a link (or anything else) planted at that name is left alone
    // The new file is written beside the old one and renamed over it, so that a reader, such as
    // a second wizard of the same user, finds the old table or the new one, never half of one.
    std::string tmpl = path + ".XXXXXX";
    std::vector<char> temp(tmpl.begin(), tmpl.end());
    temp.push_back('\0');
    const int fd = mkostemp(temp.data(), O_CLOEXEC); // 0600, created afresh
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, data, size);
    if (close(fd) != 0)
        ok = false;
    if (ok && rename(temp.data(), path.c_str()) != 0)
        ok = false;
    if (!ok)
        unlink(temp.data());
    return ok;
}
