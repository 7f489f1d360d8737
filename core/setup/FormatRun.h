// Formatting the recorder's drives through the device controller: bay by bay (each mounted bay
// with its own storage-format command) or as one RAID set, each followed by polling the
// recorder's progress until it reports 100, then reading the drives back.
//
// A format may take hours on real drives: it is followed as long as its progress moves. A bay
// counts as formatted only when the poll said 100 and its storage info then reads back ready.
// A poll that fails in passing (an error status, a dropped, stalled or cut reply) is asked again
// after a pause; only a refusal (401/409), `failedPollLimit` failures in a row or a progress
// standing still for `stallLimit` end the following, and then the drives are read once more:
// bays that read back ready after the format was seen moving are formatted, bays that read busy
// mean the recorder goes on formatting (`stillFormatting`), anything else is a failure.
//
// No second format is started while one runs: before sending a format command the run asks the
// recorder for its progress, and a format already under way (1 to 99) is followed to its end
// instead (`followedRunning`). A progress that cannot be read at that point fails the run
// without a command: starting blind could throw away hours of the recorder's work.
//
// A run also fails when a format command cannot be started or is not done within its wait, or
// a stop is requested: the caller never tells the person the drives are ready unless every bay
// it formatted read back. A bay whose command cannot be started does not keep the other bay from
// being tried; a command that is not done, a failed following or a recorder still formatting
// end the whole run.
//
// The run drives `device` from its own thread; nothing else may start commands on it meanwhile.
#pragma once

#include "core/setup/RecorderLogin.h"

#include <array>
#include <atomic>
#include <chrono>
#include <stop_token>

class CNvrDevice;

struct FormatTiming {
    std::chrono::milliseconds settle{500};          // before and after the stop ahead of a format
    std::chrono::milliseconds commandPoll{10};       // waiting for the format command
    int commandPolls = 3000;
    std::chrono::milliseconds startFailPause{1000};  // after a command that could not start
    std::chrono::milliseconds passPause{10};         // before each progress poll
    std::chrono::milliseconds stallLimit{std::chrono::minutes(10)}; // progress standing still
    int failedPollLimit = 3;                         // polls failing in a row
    std::chrono::milliseconds failedPollPause{1000}; // after a poll that failed in passing
    std::chrono::milliseconds pollInterval{50};      // waiting for one progress poll
    int pollWaits = 6000;
    std::chrono::milliseconds readBackPause{500};    // between read-backs of the drives
    int readBacks = 10;
};

// What the waiting panel shows while a run goes on; written by the run, read on the UI thread.
struct FormatProgress {
    std::atomic<int> bay{-1};    // 0 or 1 while a bay is formatted; -1 for a RAID set
    std::atomic<int> percent{0};
    // The recorder is formatting as far as the run knows: from an accepted command (or a format
    // found running) until 100 was seen. A closing wizard or CLI tells the person so.
    std::atomic<bool> underWay{false};
};

struct FormatOutcome {
    bool failed = false;
    std::array<bool, 2> finished{}; // the bay reached 100 (a RAID set: both, when it did)
    // The recorder was found formatting when the run wanted to start: that format was followed
    // and no command was sent. What it makes is the recorder's business, not this request's.
    bool followedRunning = false;
    // The run ended (failed) while the drives still read busy: the recorder goes on formatting.
    bool stillFormatting = false;
};

// RAID type values of the storage-format request.
enum RaidType { kRaidStripe = 0, kRaidMirror = 1, kRaidJbod = 2 };

// Formats each mounted bay in turn (storage id = bay, partition 0) with its file-system code.
FormatOutcome RunBayFormat(CNvrDevice& device, const RecorderLogin& login,
                           std::array<bool, 2> mounted, std::array<int, 2> fileSystems,
                           FormatProgress& progress, std::stop_token stop,
                           const FormatTiming& timing = {});

// Formats both bays as one set of `raidType` (kRaidStripe, kRaidMirror or kRaidJbod).
FormatOutcome RunRaidFormat(CNvrDevice& device, const RecorderLogin& login, int raidType,
                            FormatProgress& progress, std::stop_token stop,
                            const FormatTiming& timing = {});

// The file system the format page asks for, and the one a Standard format on the RAID page uses
// for a bay the recorder reports with `reported` (1 and 2 are kept, anything else becomes 2).
inline constexpr int kFormatPageFileSystem = 3;
int StandardFileSystem(int reported);
