/*
 * Polls the recorder's storage state. ReadStorage makes one pass of three requests on a shared
 * HttpGet. WatchStorage repeats those passes on its own connection and feeds each result back as
 * the next pass's previous snapshot, so values that a failed read cannot refresh carry over.
 */
#include "core/setup/StorageWatch.h"

#include "core/net/HttpGet.h"
#include "core/setup/RecorderFetch.h"
#include "core/platform/SleepUnlessStopped.h"

#include <optional>
#include <string>
#include <vector>

namespace {
constexpr size_t kReplyCapacity = 8200;

} // namespace

StorageSnapshot ReadStorage(HttpGet& http, const RecorderLogin& login, StorageSnapshot previous,
                            std::stop_token stop) {
    // Starting from the previous pass keeps each bay's file-system code and size, and the last
    // match value, when their requests fail.
    StorageSnapshot now = previous;
    const bool connected =
        http.Connect(login.host, login.user, login.password, kRecorderTimeoutMs, 0, login.port);
    // Connect undoes a Close that came before it, so a stop must be looked at after it.
    if (stop.stop_requested())
        return previous;
    for (int id = 0; id < 2; ++id) {
        BayState& bay = now.bays[static_cast<size_t>(id)];
        const auto reply = connected ? FetchReply(http, "/config/storageinfo?storageid=" +
                                                       std::to_string(id), kReplyCapacity)
                                     : std::nullopt;
        now.bayRead[static_cast<size_t>(id)] = reply.has_value();
        if (reply) {
            ApplyStorageInfo(*reply, bay);
        } else {
            bay.mounted = false;
            bay.ready = false;
        }
    }
    // Cleared on every pass, so a match known last time counts as unknown unless this pass's reply
    // parses.
    now.matchKnown = false;
    if (connected)
        if (const auto reply = FetchReply(http, "/config/datamatch", kReplyCapacity)) {
            const std::optional<bool> match = ParseDataMatch(*reply);
            now.matchKnown = match.has_value();
            now.match = match.value_or(now.match);
        }
    return now;
}

void WatchStorage(const RecorderLogin& login, std::stop_token stop,
                  const std::function<void(const StorageSnapshot&)>& changed,
                  StorageWatchTiming timing) {
    HttpGet http;
    // Closing on stop makes a request blocked inside ReadStorage return, so the loop can see the
    // stop.
    std::stop_callback closeOnStop(stop, [&http] { http.Close(); });
    StorageSnapshot last;
    bool first = true;
    while (!stop.stop_requested()) {
        const StorageSnapshot now = ReadStorage(http, login, last, stop);
        SleepUnlessStopped(stop, timing.settle);
        http.Close();
        if (stop.stop_requested())
            return; // a pass cut short by the stop tells nothing
        // The first pass is reported even when it equals the all-false default snapshot.
        if (first || !(now == last))
            changed(now);
        first = false;
        last = now;
        if (!SleepUnlessStopped(stop, timing.interval))
            return;
    }
}
