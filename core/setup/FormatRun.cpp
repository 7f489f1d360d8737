#include "core/setup/FormatRun.h"

#include "core/discovery/CommandChannel.h"
#include "core/net/HttpGet.h"
#include "core/net/NvrDevice.h"
#include "core/platform/SleepUnlessStopped.h"
#include "core/setup/StorageWatch.h"

#include <algorithm>

namespace {
// Waits while the controller is busy; the state it ended in (busy when the wait ran out).
int WaitWhileBusy(const CNvrDevice& device, std::stop_token stop,
                  std::chrono::milliseconds interval, int times) {
    for (int i = 0; i < times && device.State() == CHANNEL_WAITING; ++i)
        if (!SleepUnlessStopped(stop, interval))
            break;
    return device.State();
}

enum class Followed { Finished, Failed, OutOfTime };

// Polls the progress of the format just started until it reports 100. Only a standing progress
// (or a recorder that keeps failing the polls) ends the wait, never a number of polls.
Followed FollowProgress(CNvrDevice& device, const RecorderLogin& login, FormatProgress& progress,
                        std::stop_token stop, const FormatTiming& timing) {
    using Clock = std::chrono::steady_clock;
    auto lastMove = Clock::now();
    int lastStatus = -1;
    int failedInRow = 0;
    for (;;) {
        if (!SleepUnlessStopped(stop, timing.passPause))
            return Followed::Failed;
        if (Clock::now() - lastMove > timing.stallLimit)
            return Followed::OutOfTime;
        if (!device.PollFormat(login.host, login.port, login.user, login.password))
            continue;
        const int state = WaitWhileBusy(device, stop, timing.pollInterval, timing.pollWaits);
        // A done poll with status 0 has not been answered yet: poll again rather than wait on
        // a reply that cannot change.
        const int status = state == CHANNEL_READY ? device.FormatStatus() : 0;
        const int answered = device.LastStatus();
        device.StopCommand();
        if (stop.stop_requested() || state == CHANNEL_TIMEOUT)
            return Followed::Failed;
        if (state != CHANNEL_READY) {
            // A refusal will not change by asking again; a passing error may.
            const bool refused = answered == 401 || answered == 409;
            if (refused || ++failedInRow >= timing.failedPollLimit)
                return Followed::Failed;
            continue;
        }
        failedInRow = 0;
        if (status != lastStatus) {
            lastStatus = status;
            lastMove = Clock::now();
        }
        if (status > 0)
            progress.percent.store(std::min(status, 100), std::memory_order_release);
        if (status >= 100)
            return Followed::Finished;
    }
}

// After 100 the bays must say so themselves: ready, read from the recorder.
bool ReadBackReady(const RecorderLogin& login, std::array<bool, 2> bays, std::stop_token stop,
                   const FormatTiming& timing) {
    HttpGet http;
    std::stop_callback closeOnStop(stop, [&http] { http.Close(); });
    for (int attempt = 0; attempt < timing.readBacks; ++attempt) {
        if (attempt > 0 && !SleepUnlessStopped(stop, timing.readBackPause))
            return false;
        const StorageSnapshot now = ReadStorage(http, login, {}, stop);
        http.Close();
        bool ready = true;
        for (size_t i = 0; i < 2; ++i)
            if (bays[i])
                ready = ready && now.bayRead[i] && now.bays[i].ready;
        if (ready)
            return true;
    }
    return false;
}

// Stop whatever ran before and give the recorder a moment, as it needs between commands.
bool Settle(CNvrDevice& device, std::stop_token stop, const FormatTiming& timing) {
    if (!SleepUnlessStopped(stop, timing.settle))
        return false;
    device.StopCommand();
    return SleepUnlessStopped(stop, timing.settle);
}

// Starts one format command and follows it. True when it reached 100; `ends` set when the
// whole run must end (the command was not done, a poll failed, or a stop came).
bool FormatOnce(CNvrDevice& device, const RecorderLogin& login, int storageId, int fileSystem,
                int raidType, FormatProgress& progress, std::stop_token stop,
                const FormatTiming& timing, bool& ends) {
    ends = false;
    progress.percent.store(0, std::memory_order_release);
    if (!Settle(device, stop, timing)) {
        ends = true;
        return false;
    }
    auto start = [&] {
        return device.FormatStorage(login.host, login.port, login.user, login.password, storageId,
                                    0, fileSystem, raidType);
    };
    if (!start()) {
        device.StopCommand();
        ends = !SleepUnlessStopped(stop, timing.startFailPause);
        return false;
    }
    const int state = WaitWhileBusy(device, stop, timing.commandPoll, timing.commandPolls);
    if (state != CHANNEL_READY || stop.stop_requested()) {
        device.StopCommand();
        ends = true;
        return false;
    }
    device.StopCommand();
    switch (FollowProgress(device, login, progress, stop, timing)) {
    case Followed::Finished: {
        const std::array<bool, 2> bays = {raidType != -1 || storageId == 0,
                                          raidType != -1 || storageId == 1};
        if (ReadBackReady(login, bays, stop, timing))
            return true;
        ends = stop.stop_requested();
        return false;
    }
    case Followed::Failed:
        ends = true;
        return false;
    case Followed::OutOfTime:
        return false;
    }
    return false;
}
} // namespace

FormatOutcome RunBayFormat(CNvrDevice& device, const RecorderLogin& login,
                           std::array<bool, 2> mounted, std::array<int, 2> fileSystems,
                           FormatProgress& progress, std::stop_token stop,
                           const FormatTiming& timing) {
    FormatOutcome outcome;
    device.StopCommand();
    bool any = false;
    for (int bay = 0; bay < 2; ++bay) {
        const auto i = static_cast<size_t>(bay);
        if (!mounted[i])
            continue;
        any = true;
        progress.bay.store(bay, std::memory_order_release);
        bool ends = false;
        outcome.finished[i] = FormatOnce(device, login, bay, fileSystems[i], -1, progress, stop,
                                         timing, ends);
        if (!outcome.finished[i])
            outcome.failed = true;
        if (ends)
            break;
    }
    if (!any)
        outcome.failed = true; // nothing formatted is not a success
    return outcome;
}

FormatOutcome RunRaidFormat(CNvrDevice& device, const RecorderLogin& login, int raidType,
                            FormatProgress& progress, std::stop_token stop,
                            const FormatTiming& timing) {
    FormatOutcome outcome;
    progress.bay.store(-1, std::memory_order_release);
    bool ends = false;
    const bool done = FormatOnce(device, login, 0, 0, raidType, progress, stop, timing, ends);
    outcome.finished = {done, done};
    outcome.failed = !done;
    return outcome;
}

int StandardFileSystem(int reported) { return reported == 1 || reported == 2 ? reported : 2; }
