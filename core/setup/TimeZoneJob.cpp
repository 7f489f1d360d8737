/*
 * Runs the time-zone page's recorder requests. LoadTimeZones reads the zone list and the current
 * zone. SaveTimeZone writes a zone, requests manual recording and reads the setting back to
 * confirm it. Each call opens its own HttpGet and registers a stop callback that closes it.
 */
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
    // False when the connect fails or a stop arrived during it.
    return http.Connect(login.host, login.user, login.password, kRecorderTimeoutMs, 0,
                        login.port) &&
           !stop.stop_requested();
}
} // namespace

// A failed connect or request returns the default load, with ok false and no zones. The list is
// parsed only once both replies have arrived.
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

TimeZoneSaveResult SaveTimeZone(const RecorderLogin& login, int zoneNumber,
                                std::stop_token stop) {
    HttpGet http;
    std::stop_callback closeOnStop(stop, [&http] { http.Close(); });
    if (!ConnectTo(http, login, stop))
        return {TimeZoneSave::Failed, "no answer", true};
    const DeviceReply reply = FetchDeviceReply(
        http, "/config/datetime?timezone=" + std::to_string(zoneNumber), kListCapacity);
    FetchReply(http, "/config/manrecord?record=1", kListCapacity); // its answer tells nothing
    // Status 400 is checked before Done, so a refusal is not reported as a plain failure. The
    // silent flag marks status 0, meaning no reply at all.
    if (reply.status == 400)
        return {TimeZoneSave::Refused, reply.Why()};
    if (!reply.Done())
        return {TimeZoneSave::Failed, reply.Why(), reply.status == 0};
    // Saved means the recorder now reports that zone, not that it answered the write.
    const DeviceReply settings = FetchDeviceReply(http, "/config/datetime", kListCapacity);
    if (!settings.Done())
        return {TimeZoneSave::Failed, "read back: " + settings.Why(), settings.status == 0};
    ReplyParser parser(settings.body);
    parser.SplitPairs("\r\n");
    const std::string now = parser.Value("timezone");
    // The comparison is textual: zone 7 must read back exactly as "7".
    if (now == std::to_string(zoneNumber))
        return {TimeZoneSave::Saved, {}};
    // Only a short number is echoed: the text is the recorder's, and ends up in messages.
    const bool number = !now.empty() && now.size() <= 4 &&
                        now.find_first_not_of("0123456789") == std::string::npos;
    return {TimeZoneSave::Failed,
            "the recorder answered, then read back " + (number ? "zone " + now : "no zone")};
}
