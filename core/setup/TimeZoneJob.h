// The time-zone page's two exchanges with the recorder, each on its own HttpGet and run off the
// user-interface thread. A stop requested on the token closes the connection, so a blocked
// request ends within moments and the job reports failure.
#pragma once

#include "core/setup/RecorderLogin.h"

#include <stop_token>
#include <string>
#include <vector>

struct TimeZoneLoad {
    bool ok = false;               // both requests answered with a 2xx
    std::vector<std::string> zones; // the recorder's list in the asked language
    int zoneNumber = 0;            // the recorder's current zone, 1-based as it reports it
};

// GET the zone list in `language` (the wizard language's time-zone number), then the recorder's
// date and time settings for its current zone.
TimeZoneLoad LoadTimeZones(const RecorderLogin& login, int language, std::stop_token stop);

enum class TimeZoneSave {
    Saved,   // the recorder's date and time settings read back with that zone
    Refused, // the recorder answered "400 Bad Request"
    Failed,  // no answer, another error, or the zone did not read back
};

struct TimeZoneSaveResult {
    TimeZoneSave outcome = TimeZoneSave::Failed;
    // Unless saved, what went wrong, in the words DeviceReply::Why uses: "no answer", the
    // status line the recorder answered, or the zone it reads back instead.
    std::string why;
    bool silent = false; // no reply at all, to the write or to the read-back
};

// Sets the zone by its 1-based number, then asks for manual recording, which the recorder wants
// after every attempt whatever the first answer was; then reads the settings back.
TimeZoneSaveResult SaveTimeZone(const RecorderLogin& login, int zoneNumber, std::stop_token stop);
