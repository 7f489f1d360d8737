// What a person is told when a device or the cloud fails: a sentence of the language tables that
// says what failed and what to do. The raw status line, server code or device list is kept apart
// as the detail, which the error pop-up shows only when asked ("Details").
#pragma once

#include <string>
#include <string_view>

enum class Failure {
    ZoneListUnread,      // the recorder did not hand over its time zones
    ZoneNotSaved,        // the time-zone write failed (no answer, or a status other than 400)
    ZoneRefused,         // the recorder answered the time-zone write with "400 Bad Request"
    FormatFailed,        // a format run failed (detail: the bay and how far it got)
    CloudStateUnread,    // the recorder's cloud settings could not be read (camera page)
    CamerasNotChanged,   // cameras the recorder did not add or remove (detail: the cameras)
    CamerasUnconfirmed,  // the recorder's camera list could not be read back
    CloudRefused,        // a cloud reply without success (detail: the reply text)
    CloudUnreachable,    // the cloud did not answer
    CloudNotRecorded,    // bound on the cloud, but the recorder did not record the registration
    CloudCertificate,    // the cloud's certificate was refused; nothing was sent
};

struct FailureWords {
    std::string key;     // language table key of the sentence
    std::string english; // the sentence when the table has none
    std::string detail;  // the raw detail, trimmed; empty when there is none
};

FailureWords DescribeFailure(Failure failure, std::string_view detail = {});

// The cloud's error code a reply holds ("SIGNINERR002"): a known family word followed by its
// digits, wherever it stands in the reply; empty when the reply holds none.
std::string CloudErrorCode(std::string_view reply);
