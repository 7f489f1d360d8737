#include "core/setup/CameraAddress.h"

#include "core/net/ReplyParser.h"

CameraAddress SplitCameraAddress(std::string_view address) {
    CameraAddress out;
    const size_t colon = address.find(':');
    out.host = std::string(address.substr(0, colon));
    if (colon != std::string_view::npos) {
        const int port = ReplyParser::ParseNumber(address.substr(colon + 1));
        if (port > 0 && port <= 65535)
            out.port = port;
    }
    return out;
}
