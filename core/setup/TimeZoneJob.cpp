#include "core/setup/TimeZoneJob.h"

#include "core/net/HttpGet.h"
#include "core/net/DeviceReply.h"
#include "core/setup/RecorderFetch.h"
#include "core/net/ReplyParser.h"
#include "core/setup/TimeZoneList.h"

#include <optional>
#include <vector>

namespace {
constexpr size_t kListCapacity = 64000;

// Connect undoes a Close that came before it, so the stop is looked at after it.
bool ConnectTo(HttpGet& http, const RecorderLogin& login, const std::stop_token& stop) {
    return http.Connect(login.host, login.user, login.password, kRecorderTimeoutMs, 0,
                        login.port) &&
           !stop.stop_requested();
}
} // namespace

TimeZoneLoad LoadTimeZones(const RecorderLogin& login, int language, std::stop_token stop) {
    TimeZoneLoad load;
    HttpGet http;
    std::stop_callback closeOnStop(stop, [&http] { http.Close(); });
    if (!ConnectTo(http, login, stop))
        return load;
    const auto list =
        FetchReply(http, "/config/timezonelist?language=" + std::to_string(language), kListCapacity);
    if (!list)
        return load;
    const auto settings = FetchReply(http, "/config/datetime", kListCapacity);
    if (!settings)
        return load;
    ReplyParser parser(*settings);
    parser.SplitPairs("\r\n");
    load.zones = ParseTimeZoneList(*list);
    load.zoneNumber = parser.Number("timezone");
    load.ok = true;
    return load;
}

TimeZoneSave SaveTimeZone(const RecorderLogin& login, int zoneNumber, std::stop_token stop) {
    HttpGet http;
    std::stop_callback closeOnStop(stop, [&http] { http.Close(); });
    if (!ConnectTo(http, login, stop))
        return TimeZoneSave::Failed;
    const DeviceReply reply = FetchDeviceReply(
        http, "/config/datetime?timezone=" + std::to_string(zoneNumber), kListCapacity);
    FetchReply(http, "/config/manrecord?record=1", kListCapacity); // its answer tells nothing
    if (reply.status == 400)
        return TimeZoneSave::Refused;
    if (!reply.Done())
        return TimeZoneSave::Failed;
    // Saved means the recorder now reports that zone, not that it answered the write.
    const auto settings = FetchReply(http, "/config/datetime", kListCapacity);
    if (!settings)
        return TimeZoneSave::Failed;
    ReplyParser parser(*settings);
    parser.SplitPairs("\r\n");
    return parser.Value("timezone") == std::to_string(zoneNumber) ? TimeZoneSave::Saved
                                                                 : TimeZoneSave::Failed;
}
