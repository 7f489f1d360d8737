// portal and cloud: the recorder's cloud values, and the whole registration as the cloud page
// runs it (portal read, sign in or sign up, bind, registration status, registration info).
#include "core/codec/TerminalEscape.h"
#include "core/net/CloudProtocol.h"
#include "core/net/NvrDevice.h"
#include "core/platform/Deadline.h"
#include "core/setup/CloudRegistration.h"
#include "core/setup/PortalRead.h"
#include "core/setup/WorkBounds.h"
#include "tools/skarvel-cli/CliCommands.h"
#include "tools/skarvel-cli/CliRecorderLogin.h"
#include "tools/skarvel-cli/PasswordArgument.h"

#include <cstdio>
#include <string>

namespace {
// The label is padded to 15 columns, and the value from the recorder is escaped before it is
// printed.
void Show(const char* name, const std::string& value) {
    std::printf("%-15s %s\n", name, EscapeForTerminal(value).c_str());
}

// Prints the seven portal values in a fixed order. Both portal and cloud use it, so their output
// matches.
void ShowPortal(const PortalValues& p) {
    Show("status", p.status);
    Show("access", p.access);
    Show("portal_url", p.portalUrl);
    Show("portal_number", p.portalNumber);
    Show("portal_dfp", p.portalDfp);
    Show("model", p.model);
    Show("localhyperlink", p.localLink);
}
} // namespace

// portal takes only the recorder login, and the first leftover option is named in the error.
int CliPortal(int argc, char** argv) {
    CliRecorderArgs args;
    if (!ParseRecorderArgs(argc, argv, "portal", args))
        return 2;
    if (!args.options.empty()) {
        std::fprintf(stderr, "skarvel-cli portal: unknown option %s\n",
                     EscapeForTerminal(args.options[0]).c_str());
        return 2;
    }
    CNvrDevice device;
    const Deadline deadline(bounds::kPortal);
    const auto portal = ReadPortal(device, args.login, deadline.Token());
    if (!portal) {
        std::fprintf(stderr, "skarvel-cli portal: no answer from %s\n",
                     EscapeForTerminal(args.login.host).c_str());
        return 2;
    }
    ShowPortal(*portal);
    return 0;
}

int CliCloud(int argc, char** argv) {
    CliRecorderArgs args;
    if (!ParseRecorderArgs(argc, argv, "cloud", args))
        return 2;
    std::string signIn, signUp, first, last, accountPassword;
    bool havePassword = false;
    const auto& o = args.options;
    // An option takes the next element as its value only when there is one, so a flag at the end
    // of the list falls through to the unknown-option branch. If an option is given twice, the
    // last value wins.
    for (size_t i = 0; i < o.size(); ++i) {
        const bool hasValue = i + 1 < o.size();
        if (o[i] == "--signin" && hasValue)
            signIn = o[++i];
        else if (o[i] == "--signup" && hasValue)
            signUp = o[++i];
        else if (o[i] == "--first" && hasValue)
            first = o[++i];
        else if (o[i] == "--last" && hasValue)
            last = o[++i];
        else if (o[i] == "--account-password" && hasValue)
            accountPassword = o[++i], havePassword = true;
        else {
            std::fprintf(stderr, "skarvel-cli cloud: unknown option %s\n",
                         EscapeForTerminal(o[i]).c_str());
            return 2;
        }
    }
    // Comparing the two empties rejects both none and both of --signin and --signup. havePassword
    // requires --account-password even when its value is empty, and --signup also needs --first
    // and --last.
    if (signIn.empty() == signUp.empty() || !havePassword ||
        (!signUp.empty() && (first.empty() || last.empty()))) {
        std::fprintf(stderr, "skarvel-cli cloud: give --signin EMAIL or --signup EMAIL --first "
                             "NAME --last NAME, and --account-password P\n");
        return 2;
    }
    std::string why;
    // The "-" form is read only after every argument check, so a usage error never waits on
    // standard input.
    if (!ReadPasswordArgument(accountPassword, stdin, why)) {
        std::fprintf(stderr, "skarvel-cli cloud: %s\n", why.c_str());
        return 2;
    }

    CNvrDevice device;
    std::printf("portal: reading\n");
    // The lambda keeps the portal deadline to this read, so the kPortal bound ends before the
    // kCloud bound begins.
    const auto portal = [&] {
        const Deadline deadline(bounds::kPortal);
        return ReadPortal(device, args.login, deadline.Token());
    }();
    if (!portal) {
        std::fprintf(stderr, "skarvel-cli cloud: no portal values from %s\n",
                     EscapeForTerminal(args.login.host).c_str());
        return 2;
    }
    ShowPortal(*portal);
    CloudRecorder recorder;
    recorder.address = args.login.host;
    // A port of 0 or less is taken as not given and becomes 80.
    recorder.httpPort = args.login.port > 0 ? args.login.port : 80;
    recorder.user = args.login.user;
    recorder.adminPassword = args.login.password;
    // The cloud target is built entirely from the values the portal read just returned.
    const CloudTarget target{portal->portalUrl, portal->portalNumber, portal->portalDfp};
    // Stdout is flushed after each reported step, so progress appears at once even when the output
    // is piped.
    const CloudStepReport report = [](std::string_view step) {
        std::printf("%s\n", EscapeForTerminal(step).c_str());
        std::fflush(stdout);
    };
    CloudOutcome outcome;
    const Deadline deadline(bounds::kCloud);
    if (!signIn.empty()) {
        outcome = RunCloudSignIn(device, recorder, target, signIn, accountPassword,
                                 deadline.Token(), {}, report);
    } else {
        // The same account password fills both password fields of the sign-up account.
        const cloud::Account account{signUp, accountPassword, accountPassword, first, last};
        outcome = RunCloudSignUp(device, recorder, target, account, deadline.Token(), {}, report);
    }
    if (outcome.success) {
        std::printf("registered: %s bound to %s\n",
                    EscapeForTerminal(target.deviceNumber).c_str(),
                    EscapeForTerminal(signIn.empty() ? signUp : signIn).c_str());
        return 0;
    }
    // A refused certificate is reported ahead of a network failure. Any other failure prints the
    // cloud's error text.
    if (outcome.certificateRefused)
        std::fprintf(stderr, "skarvel-cli cloud: the cloud's certificate was refused; no "
                             "password was sent\n");
    else if (outcome.networkFailure)
        std::fprintf(stderr, "skarvel-cli cloud: Check Network Failed!\n");
    else
        std::fprintf(stderr, "skarvel-cli cloud: refused: %s\n",
                     EscapeForTerminal(outcome.errorText).c_str());
    // A network failure gives 2, like no answer. A refused certificate or a cloud refusal gives 1.
    return outcome.networkFailure ? 2 : 1;
}
