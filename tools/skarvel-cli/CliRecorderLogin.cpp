/*
 * Turns the recorder commands' shared arguments into a RecorderLogin. The split arguments fill a
 * CWizardData, and a "-" password is read from standard input. A port of zero or more builds the
 * login straight from those values. Otherwise a search runs to its end and RecorderLoginFor takes
 * the address and port from it, with the user name then put back from the arguments.
 */
#include "tools/skarvel-cli/CliRecorderLogin.h"

#include "core/wizard/WizardData.h"
#include "tools/skarvel-cli/CliSearch.h"
#include "tools/skarvel-cli/PasswordArgument.h"
#include "tools/skarvel-cli/RecorderArguments.h"

#include <cstdio>

bool ParseRecorderArgs(int argc, char** argv, const char* command, CliRecorderArgs& out) {
    RecorderArguments args;
    std::string why;
    if (!SplitRecorderArguments(argc, argv, args, why)) {
        std::fprintf(stderr, "skarvel-cli %s: %s\n", command, why.c_str());
        return false;
    }
    out.options = std::move(args.options);
    CWizardData data;
    data.nvrAddress = args.address;
    data.nvrMac = args.mac;
    data.userName = args.user;
    data.adminPassword = args.password;
    if (!ReadPasswordArgument(data.adminPassword, stdin, why)) {
        std::fprintf(stderr, "skarvel-cli %s: %s\n", command, why.c_str());
        return false;
    }
    if (args.port >= 0) {
        out.login = {data.nvrAddress, args.port, data.userName, data.adminPassword};
        return true;
    }
    CDeviceSearch search;
    // A failed search does not stop the command: RecorderLoginFor still gets the search as it
    // stands.
    if (!RunSearchToEnd(search))
        std::fprintf(stderr, "skarvel-cli %s: no search; trying port 80\n", command);
    out.login = RecorderLoginFor(data, search);
    out.login.user = data.userName;
    return true;
}
