// Where and as whom the set-up pages reach the chosen recorder over HTTP: its address, the HTTP
// port from its search record (0 when the record is gone, which the client takes as 80), and the
// administrator account secured on the password page.
#pragma once

#include <string>

class CDeviceSearch;
struct CWizardData;

struct RecorderLogin {
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
};

// Time-out of every page request and command to the recorder.
inline constexpr unsigned kRecorderTimeoutMs = 6000;

RecorderLogin RecorderLoginFor(const CWizardData& data, const CDeviceSearch& search);
