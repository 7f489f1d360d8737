/*
 * Fetches one device reply and returns its body, but only when the reply reports it is done.
 */
#include "core/setup/RecorderFetch.h"

#include "core/net/DeviceReply.h"

std::optional<std::string> FetchReply(HttpGet& http, const std::string& target, size_t capacity) {
    DeviceReply reply = FetchDeviceReply(http, target, capacity);
    if (!reply.Done())
        return std::nullopt;
    return std::move(reply.body);
}
