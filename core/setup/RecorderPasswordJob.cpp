#include "core/setup/RecorderPasswordJob.h"

#include "core/discovery/CommandChannel.h"
#include "core/discovery/DeviceSearch.h"

#include <thread>

namespace {
// Sleeps up to `total`, in poll-sized steps, while `run` stays set.
void Settle(std::chrono::milliseconds total, std::chrono::milliseconds step,
            const std::atomic<bool>& run) {
    for (auto slept = std::chrono::milliseconds(0);
         slept < total && run.load(std::memory_order_acquire); slept += step)
        std::this_thread::sleep_for(std::min(step, total - slept));
}
} // namespace

PasswordJobResult RunPasswordJob(PasswordMode mode, const std::string& address,
                                 const std::string& mac, const std::string& user,
                                 const std::string& password, const CDeviceSearch& search,
                                 CommandChannel& channel, const std::atomic<bool>& run,
                                 PasswordJobTiming timing) {
    const bool enter = mode == PasswordMode::Enter;
    PasswordJobResult unreachable{enter ? 1 : 2, PasswordJobError::Unreachable};

    Settle(timing.settle, timing.pollInterval, run);
    const int adapter = search.FindByAddress(address);
    if (adapter < 0 || !channel.OpenChannel(search.AdapterAddress(adapter)))
        return unreachable;
    const bool sent = enter ? channel.VerifyAccount(address, mac, user, password, timing.port)
                            : channel.SetAccountPassword(address, mac, user, "", password,
                                                         timing.port);
    if (!sent)
        return unreachable;

    for (int i = 0; i < timing.maxPolls && run.load(std::memory_order_acquire); ++i) {
        const int summary = enter ? channel.VerifySummary() : channel.SetSummary();
        if (summary != 0)
            break;
        std::this_thread::sleep_for(timing.pollInterval);
    }

    if (enter) {
        if (channel.State() == CHANNEL_READY && channel.Result() == 1)
            return {0, PasswordJobError::None};
        return {1, PasswordJobError::IncorrectPassword};
    }
    if (channel.State() == CHANNEL_READY) {
        channel.SetPassword(channel.NewPassword());
        return {0, PasswordJobError::None};
    }
    return {2, PasswordJobError::SetFailed};
}
