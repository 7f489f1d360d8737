// The camera page's scan: asks the recorder (over HTTPS) which cameras it sees and parses the
// lines. Runs on the page's worker; the page applies the result on its own thread.
#pragma once

#include "core/net/CameraRecord.h"
#include "core/setup/RecorderLogin.h"

#include <chrono>
#include <optional>
#include <stop_token>
#include <vector>

class CNvrDevice;

struct CameraListTiming {
    std::chrono::milliseconds settle{500};
    std::chrono::milliseconds pollInterval{500};
    int maxPolls = 60;
};

struct CameraList {
    bool answered = false;             // false: the request failed (the page shows no camera)
    std::vector<CameraRecord> cameras; // in the recorder's order, lines without an address dropped
};

// Nothing when the job was stopped or the request is still running after the last poll.
std::optional<CameraList> RunCameraListJob(CNvrDevice& device,
                                           const RecorderLogin& recorder, std::stop_token stop,
                                           CameraListTiming timing = {});
