#include "core/setup/TimeZoneJob.h"

#include "core/net/HttpGet.h"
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
    const auto reply =
        FetchReply(http, "/config/datetime?timezone=" + std::to_string(zoneNumber), kListCapacity);
    TimeZoneSave result = TimeZoneSave::Saved;
    if (!reply)
        result = TimeZoneSave::Failed;
    else if (reply->find("400 Bad Request") != std::string::npos)
        result = TimeZoneSave::Refused;
    FetchReply(http, "/config/manrecord?record=1", kListCapacity); // its answer tells nothing
    return result;
}
