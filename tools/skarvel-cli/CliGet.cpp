// get: one GET through the wizard's HTTP client, to see exactly what a recorder or camera
// answers. A Digest challenge met by the first attempt is answered by one more attempt, as a
// page does by starting its command again.
#include "core/codec/TerminalEscape.h"
#include "core/net/HttpGet.h"
#include "tools/skarvel-cli/CliCommands.h"
#include "tools/skarvel-cli/PasswordArgument.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr const char* kUsage =
    "usage: skarvel-cli get [--secure] [--port N] [--user U] [--password P|-] [--timeout MS] "
    "HOST TARGET\n";

bool ParseNumber(const char* text, long min, long max, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && out >= min && out <= max;
}
} // namespace

int CliGet(int argc, char** argv) {
    bool secure = false;
    long port = 0, timeoutMs = 15000;
    std::string user, password;
    std::vector<const char*> positional;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(arg, "--secure")) {
            secure = true;
        } else if (!std::strcmp(arg, "--port") && hasValue) {
            if (!ParseNumber(argv[++i], 0, 65535, port)) {
                std::fprintf(stderr, "skarvel-cli get: --port wants 0 to 65535\n");
                return 1;
            }
        } else if (!std::strcmp(arg, "--timeout") && hasValue) {
            if (!ParseNumber(argv[++i], 0, 600000, timeoutMs)) {
                std::fprintf(stderr, "skarvel-cli get: --timeout wants milliseconds\n");
                return 1;
            }
        } else if (!std::strcmp(arg, "--user") && hasValue) {
            user = argv[++i];
        } else if (!std::strcmp(arg, "--password") && hasValue) {
            password = argv[++i];
            std::string why;
            if (!ReadPasswordArgument(password, stdin, why)) {
                std::fprintf(stderr, "skarvel-cli get: %s\n", why.c_str());
                return 1;
            }
        } else if (arg[0] == '-' && arg[1] == '-') {
            std::fprintf(stderr, "skarvel-cli get: unknown or incomplete option %s\n%s", arg,
                         kUsage);
            return 1;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    const std::string host = positional[0], target = positional[1];

    HttpGet http;
    if (!http.Connect(host, user, password, uint32_t(timeoutMs), secure ? 1 : 0, int(port))) {
        std::fprintf(stderr, "skarvel-cli get: %s\n", http.ErrorText().c_str());
        return 1;
    }
    bool sent = http.SendGet(target);
    if (!sent && http.CheckStatus() == 401 && http.AuthMode() == HttpGet::kAuthDigest)
        sent = http.SendGet(target); // now with the Digest answer
    const int status = http.CheckStatus();
    if (status == 0) {
        std::fprintf(stderr, "skarvel-cli get: %s:%d: %s\n", host.c_str(), http.Port(),
                     http.ErrorText().c_str());
        return 1;
    }
    std::printf("%s\n", EscapeForTerminal(http.StatusLine()).c_str());
    std::fflush(stdout);
    // Into a file or a pipe the body goes byte for byte; on a terminal its control bytes are
    // shown escaped, so a reply cannot take over the screen.
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    std::string pending, shown;
    char buffer[16384];
    size_t count = 0;
    bool whole = false;
    while (http.ReadAvailable(buffer, sizeof buffer, count)) {
        whole = count == 0;
        if (!terminal) {
            std::fwrite(buffer, 1, count, stdout);
        } else {
            pending.append(buffer, count);
            shown.clear();
            pending.erase(0, EscapeForTerminal(pending, TerminalLines::kKeep, !whole, shown));
            std::fwrite(shown.data(), 1, shown.size(), stdout);
        }
        if (whole)
            break;
    }
    std::fflush(stdout);
    if (!whole) {
        std::fprintf(stderr, "\nskarvel-cli get: the body broke off: %s\n",
                     http.ErrorText().c_str());
        return 1;
    }
    return status >= 200 && status < 300 ? 0 : 1;
}
