#include "core/setup/LoginProbe.h"

#include "core/discovery/CommandChannel.h"
#include "core/discovery/DeviceSearch.h"

#include <thread>

LoginProbeOutcome RunLoginProbe(const std::string& address, const std::string& mac,
                                const CDeviceSearch& search, CommandChannel& channel,
                                const std::atomic<bool>& run, LoginProbeTiming timing) {
    LoginProbeOutcome out;
    if (!run.load(std::memory_order_acquire))
        return out;

    bool sent = false;
    if (!address.empty() && !mac.empty()) {
        const int adapter = search.FindByAddress(address);
        if (adapter >= 0 && channel.OpenChannel(search.AdapterAddress(adapter)))
            sent = channel.VerifyAccount(address, mac, "admin", "", timing.port);
    }
    if (!sent) {
        out.blankAccepted = 1;
        out.blankRejected = 0;
        out.reportError = true;
        return out;
    }

    for (int i = 0; i < timing.maxPolls && run.load(std::memory_order_acquire) &&
                    channel.State() == CHANNEL_WAITING;
         ++i)
        std::this_thread::sleep_for(timing.pollInterval);

    if (!run.load(std::memory_order_acquire))
        return out; // asked to stop: nothing learned
    const int result = channel.VerifySummary();
    if (result == 1 || result == -1) {
        out.blankAccepted = 1;
        out.blankRejected = 0;
        out.reportError = result == -1;
    }
    return out;
}
