// Next on the camera page reads the recorder's cloud registration ("/config/myquenorreginfo",
// own HTTPS connection) and its portal values ("/config/myquenorportal", device controller).
#pragma once

#include "core/setup/RecorderLogin.h"

#include <chrono>
#include <stop_token>
#include <string>

class CNvrDevice;
class HttpGet;

struct CloudInfo {
    bool networkFailed = false; // the registration could not be read
    bool portalRead = false;
    std::string regStatus, email, password;
    // Kept apart as the recorder sent them: a URL with a query may hold "&".
    std::string status, access = "0", url, number, dfp, localLink;
};

struct CloudInfoTiming {
    std::chrono::milliseconds retryPause{600};
    std::chrono::milliseconds pollInterval{500};
    int maxPolls = 30;
    int securePort = 443;
};

CloudInfo RunCloudInfoJob(CNvrDevice& device, HttpGet& http, const RecorderLogin& recorder,
                          std::stop_token stop, CloudInfoTiming timing = {});
