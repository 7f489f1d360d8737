// disks and format: the recorder's drive bays as the wizard's storage watcher reads them, and
// formatting them bay by bay or as a RAID set with the wizard's format runs.
#include "core/codec/TerminalEscape.h"
#include "core/net/HttpGet.h"
#include "core/net/NvrDevice.h"
#include "core/platform/Deadline.h"
#include "core/setup/FormatRun.h"
#include "core/setup/StorageWatch.h"
#include "core/setup/WorkBounds.h"
#include "tools/skarvel-cli/CliCommands.h"
#include "tools/skarvel-cli/CliRecorderLogin.h"
#include "tools/skarvel-cli/Interruption.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>

namespace {
// Names indexed by a bay's fileSystem value, so that value must lie in 0 to 5.
const char* kFileSystems[] = {"0", "1", "2", "3", "4", "5"};

// Each call uses its own connection and kStorageRead deadline. When the deadline's token fires,
// the stop_callback closes the connection so that a blocked read ends.
StorageSnapshot ReadOnce(const RecorderLogin& login) {
    HttpGet http;
    const Deadline deadline(bounds::kStorageRead);
    std::stop_callback closeOnStop(deadline.Token(), [&http] { http.Close(); });
    return ReadStorage(http, login, {}, deadline.Token());
}

// One line per change on a terminal, redrawn in place; plain lines when piped.
void ShowProgress(int bay, int percent, bool terminal, int& lastBay, int& lastPercent) {
    // Nothing is printed when neither the bay nor the percentage has changed since the last call.
    if (bay == lastBay && percent == lastPercent)
        return;
    // A negative bay stands for the RAID set; bay 0 is shown as HDD1.
    const std::string name = bay < 0 ? "RAID" : "HDD" + std::to_string(bay + 1);
    if (terminal) {
        // lastBay -2 means nothing has been drawn yet, so the first bar does not start with an
        // empty line. A change of bay ends the old bar's line before the new bar is drawn.
        if (bay != lastBay && lastBay != -2)
            std::printf("\n");
        // The bar is 30 characters wide: 45 % gives 45*30/100 = 13 '#' and 17 spaces.
        const int filled = percent * 30 / 100;
        std::printf("\r%-5s [%s%s] %3d%%", name.c_str(), std::string(filled, '#').c_str(),
                    std::string(30 - filled, ' ').c_str(), percent);
    } else {
        std::printf("%s %d%%\n", name.c_str(), percent);
    }
    std::fflush(stdout);
    lastBay = bay;
    lastPercent = percent;
}
} // namespace

int CliDisks(int argc, char** argv) {
    CliRecorderArgs args;
    if (!ParseRecorderArgs(argc, argv, "disks", args) || !args.options.empty())
        return 2;
    const StorageSnapshot s = ReadOnce(args.login);
    // A reply that was not read is said as such: "mounted no" would claim an empty bay.
    for (int i = 0; i < 2; ++i) {
        const BayState& b = s.bays[static_cast<size_t>(i)];
        if (!s.bayRead[static_cast<size_t>(i)]) {
            std::printf("HDD%d  not read\n", i + 1);
            continue;
        }
        std::printf("HDD%d  mounted %s  ready %s  size %s  file system %s\n", i + 1,
                    b.mounted ? "yes" : "no", b.ready ? "yes" : "no",
                    b.totalSize.empty() ? "-" : EscapeForTerminal(b.totalSize).c_str(),
                    kFileSystems[b.fileSystem]);
    }
    std::printf("data match %s\n", !s.matchKnown ? "unknown" : s.match ? "yes" : "no");
    if (s.bayRead[0] && s.bayRead[1] && s.matchKnown)
        return 0;
    std::fprintf(stderr, "skarvel-cli disks: %s did not answer every storage request\n",
                 args.login.host.c_str());
    return 2;
}

int CliFormat(int argc, char** argv) {
    CliRecorderArgs args;
    if (!ParseRecorderArgs(argc, argv, "format", args))
        return 2;
    // -1 means a standard format bay by bay, and -2 marks an unknown --raid value.
    int raidType = -1;
    bool yes = false;
    for (size_t i = 0; i < args.options.size(); ++i) {
        const std::string& o = args.options[i];
        if (o == "--yes") {
            yes = true;
        } else if (o == "--raid" && i + 1 < args.options.size()) {
            const std::string kind = args.options[++i];
            raidType = kind == "standard" ? -1
                       : kind == "jbod"   ? kRaidJbod
                       : kind == "0"      ? kRaidStripe
                       : kind == "1"      ? kRaidMirror
                                          : -2;
            if (raidType == -2) {
                std::fprintf(stderr, "skarvel-cli format: --raid wants standard, jbod, 0 or 1\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "skarvel-cli format: unknown option %s\n", o.c_str());
            return 2;
        }
    }
    // Storage is read once, before any confirmation, and both bays must have answered before
    // anything is decided.
    const StorageSnapshot s = ReadOnce(args.login);
    if (!s.bayRead[0] || !s.bayRead[1]) {
        std::fprintf(stderr, "skarvel-cli format: %s did not say what its drive bays hold\n",
                     args.login.host.c_str());
        return 2;
    }
    const std::array<bool, 2> mounted = {s.bays[0].mounted, s.bays[1].mounted};
    if (!mounted[0] && !mounted[1]) {
        std::fprintf(stderr, "skarvel-cli format: no hard drive is mounted\n");
        return 1;
    }
    // A RAID set needs both bays mounted, while a standard format takes whichever bays are
    // mounted.
    if (raidType >= 0 && !(mounted[0] && mounted[1])) {
        std::fprintf(stderr, "skarvel-cli format: a RAID set needs both drives\n");
        return 1;
    }
    if (!yes) {
        std::printf("Formatting will permanently erase all data on %s. Type yes to go on: ",
                    raidType >= 0 || (mounted[0] && mounted[1]) ? "both drives"
                    : mounted[0]                                ? "HDD1"
                                                                : "HDD2");
        std::fflush(stdout);
        char answer[16] = {};
        // The answer must begin with "yes". A read that fails, including end of input, leaves
        // nothing formatted and returns 1. The buffer holds at most 15 characters.
        if (!std::fgets(answer, sizeof answer, stdin) || std::string(answer).rfind("yes", 0)) {
            std::printf("nothing formatted\n");
            return 1;
        }
    }

    CNvrDevice device;
    FormatProgress progress;
    // which names what is being formatted, for the interruption and follow-up messages.
    const std::string which = raidType >= 0 ? std::string("HDD1 and HDD2 as ") +
                                                  (raidType == kRaidJbod     ? "JBOD"
                                                   : raidType == kRaidStripe ? "RAID 0"
                                                                             : "RAID 1")
                              : mounted[0] && mounted[1] ? "HDD1 and HDD2"
                              : mounted[0]               ? "HDD1"
                                                         : "HDD2";
    // One drive gets the format page's file system; two the RAID page's Standard, which keeps
    // what each bay reports: the same values the page and setup send.
    const bool both = mounted[0] && mounted[1];
    const std::array<int, 2> fileSystems = {
        both ? StandardFileSystem(s.bays[0].fileSystem) : kFormatPageFileSystem,
        both ? StandardFileSystem(s.bays[1].fileSystem) : kFormatPageFileSystem};
    // The deadline is tied to interrupt, so request_stop also stops the format job's token.
    std::stop_source interrupt;
    WatchForInterrupt();
    const Deadline deadline(bounds::kFormat, interrupt.get_token());
    // The format runs on its own thread, so this thread can wake every 200 ms to draw progress and
    // notice an interruption.
    auto run = std::async(std::launch::async, [&] {
        return raidType >= 0
                   ? RunRaidFormat(device, args.login, raidType, progress, deadline.Token())
                   : RunBayFormat(device, args.login, mounted, fileSystems, progress,
                                  deadline.Token());
    });
    const bool terminal = isatty(STDOUT_FILENO);
    int lastBay = -2, lastPercent = -1;
    while (run.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready) {
        // Checking stop_requested makes the interruption message print only once.
        if (Interrupted() && !interrupt.stop_requested()) {
            // Stopping here ends only our polling: the recorder cannot be told to stop.
            if (progress.underWay.load(std::memory_order_acquire))
                std::printf("\ninterrupted: %s goes on formatting %s by itself (at %d %%); the "
                            "drives are not usable until it ends. Run format again to follow "
                            "it: no second format is started while one runs.\n",
                            EscapeForTerminal(args.login.host).c_str(), which.c_str(),
                            progress.percent.load());
            else
                std::printf("\ninterrupted: no format had been started on %s\n",
                            EscapeForTerminal(args.login.host).c_str());
            std::fflush(stdout);
            interrupt.request_stop();
        }
        // After an interruption no more bars are drawn, so the message stays the last thing on
        // screen.
        if (!interrupt.stop_requested())
            ShowProgress(progress.bay.load(), progress.percent.load(), terminal, lastBay,
                         lastPercent);
    }
    // get waits for the job to return, also after a stop, before the exit code is chosen.
    const FormatOutcome out = run.get();
    // An interruption gives 130, whatever the job reported.
    if (interrupt.stop_requested())
        return 130;
    ShowProgress(progress.bay.load(), progress.percent.load(), terminal, lastBay, lastPercent);
    if (terminal)
        std::printf("\n");
    // Outcomes are checked in this order: still formatting and failed give 1, following an already
    // running format gives 3, and then every bay must have finished.
    if (out.stillFormatting) {
        std::printf("Failed to format HDD! %s still reports its drives busy: it goes on "
                    "formatting; run format again to follow it.\n",
                    EscapeForTerminal(args.login.host).c_str());
        return 1;
    }
    if (out.failed) {
        std::printf("Failed to format HDD!\n");
        return 1;
    }
    if (out.followedRunning) {
        // What that format made is the recorder's choice, not necessarily the one asked for.
        std::printf("%s was already formatting: followed that format to its end instead of "
                    "starting another; run format again for %s\n",
                    EscapeForTerminal(args.login.host).c_str(), which.c_str());
        return 3;
    }
    // A bay whose progress never reached 100 is not formatted, whatever the start said.
    for (int bay = 0; bay < 2; ++bay)
        if ((raidType >= 0 || mounted[static_cast<size_t>(bay)]) &&
            !out.finished[static_cast<size_t>(bay)]) {
            // Under RAID both bays must have finished; otherwise only the mounted bays are
            // checked, and the first unfinished one gives 1.
            std::printf("HDD%d was not formatted\n", bay + 1);
            return 1;
        }
    std::printf("formatted\n");
    return 0;
}
