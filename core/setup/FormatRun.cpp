#include "core/setup/FormatRun.h"

#include "core/discovery/CommandChannel.h"
#include "core/net/HttpGet.h"
#include "core/net/NvrDevice.h"
#include "core/platform/SleepUnlessStopped.h"
#include "core/setup/StorageWatch.h"

#include <algorithm>
#include <optional>

namespace {
// Waits while the controller is busy; the state it ended in (busy when the wait ran out).
int WaitWhileBusy(const CNvrDevice& device, std::stop_token stop,
                  std::chrono::milliseconds interval, int times) {
    for (int i = 0; i < times && device.State() == CHANNEL_WAITING; ++i)
        if (!SleepUnlessStopped(stop, interval))
            break;
    return device.State();
}

enum class Followed { Finished, Refused, PollsFailed, OutOfTime, Stopped };

struct Following {
    Followed how = Followed::Stopped;
    bool seenMoving = false; // a poll said more than 0 at some point
};

// One progress poll: the status when answered, else whether the recorder refused it.
struct PollAnswer {
    bool answered = false;
    bool refused = false; // 401/409: asking again will not change it
    int status = 0;
};

PollAnswer PollOnce(CNvrDevice& device, const RecorderLogin& login, std::stop_token stop,
                    const FormatTiming& timing) {
    PollAnswer a;
    if (!device.PollFormat(login.host, login.port, login.user, login.password))
        return a;
    const int state = WaitWhileBusy(device, stop, timing.pollInterval, timing.pollWaits);
    a.answered = state == CHANNEL_READY;
    a.status = a.answered ? device.FormatStatus() : 0;
    const int code = device.LastStatus();
    a.refused = !a.answered && (code == 401 || code == 409);
    device.StopCommand();
    return a;
}

// Polls the progress of the format under way until it reports 100. Only a standing progress,
// a refusal or a recorder that keeps failing the polls ends the wait, never a number of polls.
Following FollowProgress(CNvrDevice& device, const RecorderLogin& login,
                         FormatProgress& progress, std::stop_token stop,
                         const FormatTiming& timing, int lastStatus = -1) {
    using Clock = std::chrono::steady_clock;
    Following f;
    f.seenMoving = lastStatus > 0;
    auto lastMove = Clock::now();
    int failedInRow = 0;
    for (;;) {
        if (!SleepUnlessStopped(stop, timing.passPause))
            return f;
        if (Clock::now() - lastMove > timing.stallLimit) {
            f.how = Followed::OutOfTime;
            return f;
        }
        const PollAnswer a = PollOnce(device, login, stop, timing);
        if (stop.stop_requested())
            return f;
        if (!a.answered) {
            if (a.refused) {
                f.how = Followed::Refused;
                return f;
            }
            // A dropped, stalled or cut reply, or an error page, says nothing about the
            // format itself: ask again after a pause, and give up only on a run of them.
            if (++failedInRow >= timing.failedPollLimit) {
                f.how = Followed::PollsFailed;
                return f;
            }
            if (!SleepUnlessStopped(stop, timing.failedPollPause))
                return f;
            continue;
        }
        failedInRow = 0;
        // A done poll with status 0 has not been answered yet: poll again rather than wait on
        // a reply that cannot change.
        if (a.status != lastStatus) {
            lastStatus = a.status;
            lastMove = Clock::now();
        }
        if (a.status > 0) {
            f.seenMoving = true;
            progress.percent.store(std::min(a.status, 100), std::memory_order_release);
        }
        if (a.status >= 100) {
            progress.underWay.store(false, std::memory_order_release);
            f.how = Followed::Finished;
            return f;
        }
    }
}

// The recorder's progress before a format command: the status, or nothing when it cannot be
// read (passing failures are asked again like any poll).
std::optional<int> ProgressBeforeStart(CNvrDevice& device, const RecorderLogin& login,
                                       std::stop_token stop, const FormatTiming& timing) {
    for (int attempt = 0; attempt < timing.failedPollLimit; ++attempt) {
        if (attempt > 0 && !SleepUnlessStopped(stop, timing.failedPollPause))
            return std::nullopt;
        const PollAnswer a = PollOnce(device, login, stop, timing);
        if (a.answered)
            return a.status;
        if (a.refused || stop.stop_requested())
            return std::nullopt;
    }
    return std::nullopt;
}

bool FormatUnderWay(int status) { return status > 0 && status < 100; }

struct BayReading {
    bool allReady = false; // every bay asked for read back ready
    bool anyBusy = false;  // a bay asked for is there but not ready: still being formatted
};

BayReading ReadBays(HttpGet& http, const RecorderLogin& login, std::array<bool, 2> bays,
                    std::stop_token stop) {
    const StorageSnapshot now = ReadStorage(http, login, {}, stop);
    http.Close();
    BayReading r;
    r.allReady = true;
    for (size_t i = 0; i < 2; ++i) {
        if (!bays[i])
            continue;
        const bool ready = now.bayRead[i] && now.bays[i].ready;
        r.allReady = r.allReady && ready;
        r.anyBusy = r.anyBusy || (now.bayRead[i] && now.bays[i].mounted && !ready);
    }
    return r;
}

// After 100 the bays must say so themselves: ready, read from the recorder.
bool ReadBackReady(const RecorderLogin& login, std::array<bool, 2> bays, std::stop_token stop,
                   const FormatTiming& timing) {
    HttpGet http;
    std::stop_callback closeOnStop(stop, [&http] { http.Close(); });
    for (int attempt = 0; attempt < timing.readBacks; ++attempt) {
        if (attempt > 0 && !SleepUnlessStopped(stop, timing.readBackPause))
            return false;
        if (ReadBays(http, login, bays, stop).allReady)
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

struct Judged {
    bool finished = false;
    bool ends = false;            // the whole run must end
    bool stillFormatting = false;
};

// What a following came to, for the bays it formatted. A following that did not see 100 reads
// the drives once more: ready after the format was seen moving (only the polls were lost) is
// formatted; busy means the recorder goes on and nothing more may be started.
Judged Judge(const Following& f, const RecorderLogin& login, std::array<bool, 2> bays,
             std::stop_token stop, const FormatTiming& timing) {
    Judged j;
    if (f.how == Followed::Stopped) {
        j.ends = true;
        return j;
    }
    if (f.how == Followed::Finished) {
        j.finished = ReadBackReady(login, bays, stop, timing);
        j.ends = !j.finished && stop.stop_requested();
        return j;
    }
    HttpGet http;
    std::stop_callback closeOnStop(stop, [&http] { http.Close(); });
    const BayReading now = ReadBays(http, login, bays, stop);
    if (f.how == Followed::PollsFailed && f.seenMoving && now.allReady) {
        j.finished = true;
        return j;
    }
    j.stillFormatting = now.anyBusy;
    // A progress standing still on a recorder that is not busy leaves the other bay worth a try.
    j.ends = f.how != Followed::OutOfTime || now.anyBusy || stop.stop_requested();
    return j;
}

// Starts one format command and follows it.
Judged FormatOnce(CNvrDevice& device, const RecorderLogin& login, int storageId, int fileSystem,
                  int raidType, FormatProgress& progress, std::stop_token stop,
                  const FormatTiming& timing) {
    Judged j;
    progress.percent.store(0, std::memory_order_release);
    if (!Settle(device, stop, timing)) {
        j.ends = true;
        return j;
    }
    auto start = [&] {
        return device.FormatStorage(login.host, login.port, login.user, login.password, storageId,
                                    0, fileSystem, raidType);
    };
    if (!start()) {
        device.StopCommand();
        j.ends = !SleepUnlessStopped(stop, timing.startFailPause);
        return j;
    }
    const int state = WaitWhileBusy(device, stop, timing.commandPoll, timing.commandPolls);
    if (state != CHANNEL_READY || stop.stop_requested()) {
        device.StopCommand();
        j.ends = true;
        return j;
    }
    device.StopCommand();
    progress.underWay.store(true, std::memory_order_release);
    const std::array<bool, 2> bays = {raidType != -1 || storageId == 0,
                                      raidType != -1 || storageId == 1};
    return Judge(FollowProgress(device, login, progress, stop, timing), login, bays, stop, timing);
}

// Before any command: is the recorder formatting already? Then that format is followed to its
// end and the outcome says so; nothing is started. True when the run must not start a format.
bool FollowedFormatAlreadyRunning(CNvrDevice& device, const RecorderLogin& login,
                                  std::array<bool, 2> bays, FormatProgress& progress,
                                  std::stop_token stop, const FormatTiming& timing,
                                  FormatOutcome& outcome) {
    const std::optional<int> status = ProgressBeforeStart(device, login, stop, timing);
    if (!status) {
        outcome.failed = true;
        return true;
    }
    if (!FormatUnderWay(*status))
        return false;
    outcome.followedRunning = true;
    progress.underWay.store(true, std::memory_order_release);
    progress.bay.store(-1, std::memory_order_release);
    progress.percent.store(*status, std::memory_order_release);
    const Judged j = Judge(FollowProgress(device, login, progress, stop, timing, *status), login,
                           bays, stop, timing);
    outcome.finished = {j.finished && bays[0], j.finished && bays[1]};
    outcome.failed = !j.finished;
    outcome.stillFormatting = j.stillFormatting;
    return true;
}
} // namespace

FormatOutcome RunBayFormat(CNvrDevice& device, const RecorderLogin& login,
                           std::array<bool, 2> mounted, std::array<int, 2> fileSystems,
                           FormatProgress& progress, std::stop_token stop,
                           const FormatTiming& timing) {
    FormatOutcome outcome;
    device.StopCommand();
    if (!mounted[0] && !mounted[1]) {
        outcome.failed = true; // nothing formatted is not a success
        return outcome;
    }
    if (FollowedFormatAlreadyRunning(device, login, mounted, progress, stop, timing, outcome))
        return outcome;
    for (int bay = 0; bay < 2; ++bay) {
        const auto i = static_cast<size_t>(bay);
        if (!mounted[i])
            continue;
        progress.bay.store(bay, std::memory_order_release);
        const Judged j = FormatOnce(device, login, bay, fileSystems[i], -1, progress, stop, timing);
        outcome.finished[i] = j.finished;
        outcome.stillFormatting = outcome.stillFormatting || j.stillFormatting;
        if (!j.finished)
            outcome.failed = true;
        if (j.ends)
            break;
    }
    return outcome;
}

FormatOutcome RunRaidFormat(CNvrDevice& device, const RecorderLogin& login, int raidType,
                            FormatProgress& progress, std::stop_token stop,
                            const FormatTiming& timing) {
    FormatOutcome outcome;
    progress.bay.store(-1, std::memory_order_release);
    device.StopCommand();
    if (FollowedFormatAlreadyRunning(device, login, {true, true}, progress, stop, timing, outcome))
        return outcome;
    const Judged j = FormatOnce(device, login, 0, 0, raidType, progress, stop, timing);
    outcome.finished = {j.finished, j.finished};
    outcome.failed = !j.finished;
    outcome.stillFormatting = j.stillFormatting;
    return outcome;
}

int StandardFileSystem(int reported) { return reported == 1 || reported == 2 ? reported : 2; }
