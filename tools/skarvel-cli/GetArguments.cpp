/*
 * Reads the get command's options and its two plain words from argv. Numbers go through
 * ParseNumber with fixed ranges, and strings are taken as they stand. Anything starting with "--"
 * that matches no option is refused, including a value option left last without its value. Every
 * other word is collected, and exactly two of them become host and target.
 */
#include "tools/skarvel-cli/GetArguments.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// end == text catches empty or non-numeric text, *end catches trailing characters such as "80x",
// and ERANGE catches overflow. errno is cleared first because strtol sets it only on failure.
bool ParseNumber(const char* text, long min, long max, long& out) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || value < min || value > max)
        return false;
    out = value;
    return true;
}
} // namespace

bool ParseGetArguments(int argc, const char* const* argv, GetArguments& out, std::string& why) {
    std::vector<const char*> positional;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(arg, "--secure")) {
            out.secure = true;
        } else if (!std::strcmp(arg, "--port") && hasValue) {
            if (!ParseNumber(argv[++i], 0, 65535, out.port)) {
                why = "--port wants 0 to 65535";
                return false;
            }
        } else if (!std::strcmp(arg, "--timeout") && hasValue) {
            if (!ParseNumber(argv[++i], 0, 600000, out.timeoutMs)) {
                why = "--timeout wants milliseconds";
                return false;
            }
        } else if (!std::strcmp(arg, "--user") && hasValue) {
            out.user = argv[++i];
        } else if (!std::strcmp(arg, "--password") && hasValue) {
            out.password = argv[++i];
        } else if (arg[0] == '-' && arg[1] == '-') {
            why = std::string("unknown or incomplete option ") + arg;
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        why = "wants HOST and TARGET";
        return false;
    }
    out.host = positional[0];
    out.target = positional[1];
    return true;
}
