// Where to reach a camera whose reported address may carry a port ("10.0.0.5:8080").
#pragma once

#include <string>
#include <string_view>

struct CameraAddress {
    std::string host; // the address cut before its first ":"
    int port = 80;    // the number after the ":" when it is above 0, else 80
};

CameraAddress SplitCameraAddress(std::string_view address);
