// verify and set-password: one UDP account command, sent through the adapter that reaches the
// device, as the wizard's password page does.
#include "core/discovery/CommandChannel.h"
#include "tools/skarvel-cli/CliCommands.h"
#include "tools/skarvel-cli/CliSearch.h"
#include "tools/skarvel-cli/PasswordArgument.h"

#include <chrono>
#include <initializer_list>
#include <cstdio>
#include <string>
#include <thread>

namespace {
// Exit codes: 0 when the device accepts, 1 when it refuses, and 2 for everything else, because
// both commands return kNoAnswer for usage errors, stdin failures, search or channel failures and
// silence alike.
enum Exit { kAccepted = 0, kRefused = 1, kNoAnswer = 2 };

// Finds the adapter for `ip` and opens the channel there; prints why not.
bool OpenTowards(const std::string& ip, const char* who, CDeviceSearch& search,
                 CommandChannel& channel) {
    // The search has to run to its end before FindByAddress, since the adapter index is taken from
    // the records that search collected.
    if (!RunSearchToEnd(search)) {
        std::fprintf(stderr, "skarvel-cli %s: the search could not be sent\n", who);
        return false;
    }
    // A negative index means no search record carries this IP, so there is no adapter to open the
    // channel on.
    const int adapter = search.FindByAddress(ip);
    if (adapter < 0) {
        std::fprintf(stderr, "skarvel-cli %s: no device at %s answered the search\n", who,
                     ip.c_str());
        return false;
    }
    // The channel opens on the address of the adapter that heard the device, so the account
    // command goes out through that interface.
    if (!channel.OpenChannel(search.AdapterAddress(adapter))) {
        std::fprintf(stderr, "skarvel-cli %s: %s\n", who, channel.LastError().c_str());
        return false;
    }
    return true;
}

// Resolves "-" arguments from standard input, in order; prints why when that fails.
bool ReadPasswords(const char* who, std::initializer_list<std::string*> passwords) {
    // Entries are resolved in list order, so for set-password CURRENT is read before NEW. The
    // first failure stops the loop and leaves later entries untouched.
    for (std::string* password : passwords) {
        std::string why;
        if (!ReadPasswordArgument(*password, stdin, why)) {
            std::fprintf(stderr, "skarvel-cli %s: %s\n", who, why.c_str());
            return false;
        }
    }
    return true;
}

// Polls every 50 ms for as long as the state is CHANNEL_WAITING, then returns the state it ended
// in. It has no time limit of its own and depends on the channel leaving CHANNEL_WAITING, for
// example by reaching CHANNEL_TIMEOUT.
int WaitForAnswer(CommandChannel& channel) {
    while (channel.State() == CHANNEL_WAITING)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return channel.State();
}
} // namespace

// argv holds IP, MAC, USER and PASSWORD; any other count prints the usage and returns 2.
int CliVerify(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: skarvel-cli verify IP MAC USER PASSWORD\n");
        return kNoAnswer;
    }
    // The password is copied so that ReadPasswords can replace a "-" with the value read from
    // standard input.
    std::string password = argv[3];
    // Passwords are resolved before the search, so a failure on standard input sends nothing on
    // the network.
    if (!ReadPasswords("verify", {&password}))
        return kNoAnswer;
    CDeviceSearch search;
    CommandChannel channel;
    if (!OpenTowards(argv[0], "verify", search, channel))
        return kNoAnswer;
    if (!channel.VerifyAccount(argv[0], argv[1], argv[2], password)) {
        std::fprintf(stderr, "skarvel-cli verify: %s\n", channel.LastError().c_str());
        return kNoAnswer;
    }
    const int state = WaitForAnswer(channel);
    // The summary is checked before the state, so a summary of 1 means accepted even if the wait
    // ended in CHANNEL_TIMEOUT. Only without that does a timeout mean no answer, and any other end
    // state means rejected.
    const int summary = channel.VerifySummary();
    if (summary == 1) {
        std::printf("accepted\n");
        return kAccepted;
    }
    if (state == CHANNEL_TIMEOUT) {
        std::printf("no answer\n");
        return kNoAnswer;
    }
    std::printf("rejected\n");
    return kRefused;
}

// argv holds IP, MAC, USER, CURRENT and NEW, in that order.
int CliSetPassword(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: skarvel-cli set-password IP MAC USER CURRENT NEW\n");
        return kNoAnswer;
    }
    std::string current = argv[3], newPassword = argv[4];
    if (!ReadPasswords("set-password", {&current, &newPassword}))
        return kNoAnswer;
    CDeviceSearch search;
    CommandChannel channel;
    if (!OpenTowards(argv[0], "set-password", search, channel))
        return kNoAnswer;
    if (!channel.SetAccountPassword(argv[0], argv[1], argv[2], current, newPassword)) {
        std::fprintf(stderr, "skarvel-cli set-password: %s\n", channel.LastError().c_str());
        return kNoAnswer;
    }
    const int state = WaitForAnswer(channel);
    // Unlike verify, success here is read only from the end state: CHANNEL_READY gives 0,
    // CHANNEL_TIMEOUT gives 2, and any other state gives 1.
    if (state == CHANNEL_READY) {
        std::printf("password set\n");
        return kAccepted;
    }
    if (state == CHANNEL_TIMEOUT) {
        std::printf("no answer\n");
        return kNoAnswer;
    }
    std::printf("refused\n");
    return kRefused;
}
