// get: one GET through the wizard's HTTP client, to see exactly what a recorder or camera
// answers (a challenge is answered inside the client, as for every command).
#include "core/codec/TerminalEscape.h"
#include "core/net/HttpGet.h"
#include "core/platform/Deadline.h"
#include "core/setup/WorkBounds.h"
#include "tools/skarvel-cli/CliCommands.h"
#include "tools/skarvel-cli/GetArguments.h"
#include "tools/skarvel-cli/PasswordArgument.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {
constexpr size_t kErrorPageLimit = 64 * 1024;
constexpr const char* kUsage =
    "usage: skarvel-cli get [--secure] [--port N] [--user U] [--password P|-] [--timeout MS] "
    "HOST TARGET\n";
} // namespace

int CliGet(int argc, char** argv) {
    GetArguments args;
    std::string why;
    if (!ParseGetArguments(argc, argv, args, why)) {
        std::fprintf(stderr, "skarvel-cli get: %s\n%s", why.c_str(), kUsage);
        return 1;
    }
    if (!ReadPasswordArgument(args.password, stdin, why)) {
        std::fprintf(stderr, "skarvel-cli get: %s\n", why.c_str());
        return 1;
    }
    const bool secure = args.secure;
    const long port = args.port, timeoutMs = args.timeoutMs;
    const std::string &user = args.user, &password = args.password;
    const std::string host = args.host, target = args.target;

    HttpGet http;
    // The whole request, body included, within 30 s: --timeout bounds only each silence.
    const Deadline deadline(bounds::kRequest);
    std::stop_callback closeOnStop(deadline.Token(), [&http] { http.Close(); });
    if (!http.Connect(host, user, password, uint32_t(timeoutMs), secure ? 1 : 0, int(port))) {
        std::fprintf(stderr, "skarvel-cli get: %s\n", http.ErrorText().c_str());
        return 1;
    }
    http.SendGet(target);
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
    // An error page is shown only so far: a device that answers a refusal with an endless
    // body must not hold the command.
    const bool errorPage = status < 200 || status >= 300;
    size_t shownBytes = 0;
    bool capped = false;
    while (http.ReadAvailable(buffer, sizeof buffer, count)) {
        whole = count == 0;
        if (errorPage && shownBytes + count > kErrorPageLimit) {
            count = kErrorPageLimit - shownBytes;
            whole = capped = true;
        }
        shownBytes += count;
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
    if (capped)
        std::fprintf(stderr, "\nskarvel-cli get: the error page goes on; %zu bytes shown\n",
                     kErrorPageLimit);
    if (!whole) {
        std::fprintf(stderr, "\nskarvel-cli get: the body broke off: %s\n",
                     deadline.Passed() ? "not done within 30 s" : http.ErrorText().c_str());
        return 1;
    }
    return status >= 200 && status < 300 ? 0 : 1;
}
