/*
 * Reads the recorder's cloud values by starting a portal query on the controller, polling while it
 * waits, and taking the fields from the device. It also splits the controller's joined text into
 * the seven values.
 */
#include "core/setup/PortalRead.h"

#include "core/discovery/CommandChannel.h"
#include "core/net/NvrDevice.h"
#include "core/platform/SleepUnlessStopped.h"

#include <vector>

// "-1" is read as a failure marker, and an empty text yields no values.
std::optional<PortalValues> ParsePortalSummary(std::string_view joined) {
    if (joined.empty() || joined == "-1")
        return std::nullopt;
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t amp = joined.find('&', start);
        // With npos, substr takes the rest of the text. "a&b" yields "a" and "b", and empty parts
        // are kept, so "&&&&&&" gives seven empty values.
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
    // The stop clears any command that ran before, so the query starts on an idle controller.
    device.StopCommand();
    if (!start()) {
        device.StopCommand();
        // There is one retry after retryPause; a stop during the pause or a second failed start
        // gives nothing.
        if (!SleepUnlessStopped(stop, timing.retryPause) || !start())
            return std::nullopt;
    }
    // The wait is at most polls × poll, 30 × 500 ms by default, or about 15 s.
    for (int i = 0; i < timing.polls && device.State() == CHANNEL_WAITING; ++i)
        if (!SleepUnlessStopped(stop, timing.poll))
            break;
    // The values one by one, as the recorder sent them: one holding "&" stays whole.
    const std::optional<CNvrDevice::PortalValues> read = device.PortalFields();
    // The command is stopped after the fields are read, whatever the result, so the controller is
    // free for the next caller.
    device.StopCommand();
    if (!read || stop.stop_requested())
        return std::nullopt;
    return PortalValues{read->status, read->access, read->url,      read->number,
                        read->dfp,    read->model,  read->localLink};
}
