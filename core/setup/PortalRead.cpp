#include "core/setup/PortalRead.h"

#include "core/discovery/CommandChannel.h"
#include "core/net/NvrDevice.h"
#include "core/platform/SleepUnlessStopped.h"

#include <vector>

std::optional<PortalValues> ParsePortalSummary(std::string_view joined) {
    if (joined.empty() || joined == "-1")
        return std::nullopt;
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t amp = joined.find('&', start);
        parts.emplace_back(joined.substr(start, amp == std::string_view::npos ? amp : amp - start));
        if (amp == std::string_view::npos)
            break;
        start = amp + 1;
    }
    // A value holding "&" would shift the rest: such a text is not trusted.
    if (parts.size() != 7)
        return std::nullopt;
    return PortalValues{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]};
}

std::optional<PortalValues> ReadPortal(CNvrDevice& device, const RecorderLogin& login,
                                       std::stop_token stop, PortalTiming timing) {
    auto start = [&] {
        return device.QueryPortal(login.host, login.port, login.user, login.password);
    };
    // A recorder that wants Digest refuses the first request; the second answers it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        device.StopCommand();
        const int modeBefore = device.AuthMode();
        if (!start()) {
            device.StopCommand();
            if (!SleepUnlessStopped(stop, timing.retryPause) || !start())
                return std::nullopt;
        }
        std::string joined = device.PortalSummary();
        for (int i = 0; i < timing.polls && joined.empty(); ++i) {
            if (!SleepUnlessStopped(stop, timing.poll))
                return std::nullopt;
            joined = device.PortalSummary();
        }
        if (auto values = ParsePortalSummary(joined))
            return values;
        if (device.State() == CHANNEL_WAITING || modeBefore == HttpGet::kAuthDigest ||
            device.AuthMode() != HttpGet::kAuthDigest)
            break;
    }
    device.StopCommand();
    return std::nullopt;
}
