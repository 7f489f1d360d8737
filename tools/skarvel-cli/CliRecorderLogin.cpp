#include "tools/skarvel-cli/CliRecorderLogin.h"

#include "core/wizard/WizardData.h"
#include "tools/skarvel-cli/CliSearch.h"
#include "tools/skarvel-cli/PasswordArgument.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool ParseRecorderArgs(int argc, char** argv, const char* command, CliRecorderArgs& out) {
    std::vector<std::string> positional;
    long port = -1;
    for (int i = 0; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--port") && i + 1 < argc) {
            char* end = nullptr;
            port = std::strtol(argv[++i], &end, 10);
            if (*end || port < 0 || port > 65535) {
                std::fprintf(stderr, "skarvel-cli %s: --port wants 0 to 65535\n", command);
                return false;
            }
        } else if (positional.size() < 4) {
            positional.push_back(argv[i]);
        } else {
            out.options.push_back(argv[i]);
        }
    }
    if (positional.size() != 4) {
        std::fprintf(stderr, "skarvel-cli %s: wants IP MAC USER PASSWORD\n", command);
        return false;
    }
    CWizardData data;
    data.nvrAddress = positional[0];
    data.nvrMac = positional[1];
    data.userName = positional[2];
    data.adminPassword = positional[3];
    std::string why;
    if (!ReadPasswordArgument(data.adminPassword, stdin, why)) {
        std::fprintf(stderr, "skarvel-cli %s: %s\n", command, why.c_str());
        return false;
    }
    if (port >= 0) {
        out.login = {data.nvrAddress, static_cast<int>(port), data.userName, data.adminPassword};
        return true;
    }
    CDeviceSearch search;
    if (!RunSearchToEnd(search))
        std::fprintf(stderr, "skarvel-cli %s: no search; trying port 80\n", command);
    out.login = RecorderLoginFor(data, search);
    out.login.user = data.userName;
    return true;
}
