/*
 * Asks one recorder, through the controller channel, whether it still takes "admin" with an empty
 * password. The probe is sent on the adapter that saw the address, and the channel is polled while
 * it is waiting. The summary is then read as the outcome; the outcome keeps its default of
 * rejected when stopped or answered otherwise.
 */
#include "core/setup/LoginProbe.h"

#include "core/discovery/CommandChannel.h"
#include "core/discovery/DeviceSearch.h"

#include "core/platform/SleepUnlessStopped.h"

LoginProbeOutcome RunLoginProbe(const std::string& address, const std::string& mac,
                                const CDeviceSearch& search, CommandChannel& channel,
                                std::stop_token stop, LoginProbeTiming timing) {
    LoginProbeOutcome out;
    if (stop.stop_requested())
        return out;

    bool sent = false;
    if (!address.empty() && !mac.empty()) {
        // A negative index means the search never saw this address, and the probe is not sent.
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

    // The wait lasts at most maxPolls × pollInterval, 128 × 50 ms by default, or about 6.4 s.
    for (int i = 0; i < timing.maxPolls && channel.State() == CHANNEL_WAITING; ++i)
        if (!SleepUnlessStopped(stop, timing.pollInterval))
            break;

    if (stop.stop_requested())
        return out; // asked to stop: nothing learned
    const int result = channel.VerifySummary();
    // 1 and −1 both count as accepted, and only −1 also sets the error flag; any other summary
    // leaves the default of rejected.
    if (result == 1 || result == -1) {
        out.blankAccepted = 1;
        out.blankRejected = 0;
        out.reportError = result == -1;
    }
    return out;
}
