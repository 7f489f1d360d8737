/*
 * Opens the command channel through the adapter the search matches to the address, then sends a
 * verify or set-password command. It polls that mode's summary until it turns non-zero, a stop
 * arrives or maxPolls runs out. The outcome is then judged from the channel's state.
 */
#include "core/setup/RecorderPasswordJob.h"

#include "core/discovery/CommandChannel.h"
#include "core/discovery/DeviceSearch.h"

#include "core/platform/SleepUnlessStopped.h"

PasswordJobResult RunPasswordJob(PasswordMode mode, const std::string& address,
                                 const std::string& mac, const std::string& user,
                                 const std::string& password, const CDeviceSearch& search,
                                 CommandChannel& channel, std::stop_token stop,
                                 PasswordJobTiming timing) {
    const bool enter = mode == PasswordMode::Enter;
    // The unreachable result's outcome follows the mode: 1 in enter mode, 2 in create mode.
    PasswordJobResult unreachable{enter ? 1 : 2, PasswordJobError::Unreachable};

    // The settle wait's result is not checked; the poll loop below sees a stop.
    SleepUnlessStopped(stop, timing.settle);
    const int adapter = search.FindByAddress(address);
    if (adapter < 0 || !channel.OpenChannel(search.AdapterAddress(adapter)))
        return unreachable;
    const bool sent = enter ? channel.VerifyAccount(address, mac, user, password, timing.port)
                            : channel.SetAccountPassword(address, mac, user, "", password,
                                                         timing.port);
    if (!sent)
        return unreachable;

    // By default this is 240 × 25 ms, about 6 s.
    for (int i = 0; i < timing.maxPolls && !stop.stop_requested(); ++i) {
        const int summary = enter ? channel.VerifySummary() : channel.SetSummary();
        if (summary != 0 || !SleepUnlessStopped(stop, timing.pollInterval))
            break;
    }

    if (enter) {
        // Success needs both the ready state and result 1. Anything else, a timed-out poll
        // included, is reported as an incorrect password.
        if (channel.State() == CHANNEL_READY && channel.Result() == 1)
            return {0, PasswordJobError::None};
        return {1, PasswordJobError::IncorrectPassword};
    }
    if (channel.State() == CHANNEL_READY) {
        // The new password is stored in the channel for the commands that follow.
        channel.SetPassword(channel.NewPassword());
        return {0, PasswordJobError::None};
    }
    return {2, PasswordJobError::SetFailed};
}
