/*
 * Turns one line of the recorder's camera list into a CameraRecord, and reads a record's protocol
 * type. ParseCameraLine feeds the camera scan; UsesDiscoveryProtocol decides how a password job
 * reaches the camera.
 */
#include "core/setup/CameraLine.h"

#include "core/net/ReplyParser.h"

#include <array>
#include <string>

std::optional<CameraRecord> ParseCameraLine(std::string_view line) {
    std::array<std::string, 9> fields;
    size_t field = 0;
    size_t start = 0;
    while (field < fields.size()) {
        const size_t end = line.find(';', start);
        fields[field++] = std::string(line.substr(start, end == std::string_view::npos
                                                             ? std::string_view::npos
                                                             : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // A line without an address yields no record.
    if (fields[1].empty())
        return std::nullopt;
    CameraRecord camera;
    camera.addedFlag = fields[0];
    camera.address = fields[1];
    camera.mac = fields[2];
    camera.brand = fields[3];
    camera.model = fields[4];
    camera.account = fields[5];
    camera.password = fields[6];
    camera.extra = fields[7];
    camera.protocolType = fields[8];
    return camera;
}

bool UsesDiscoveryProtocol(const CameraRecord& camera) {
    return ReplyParser::ParseNumber(camera.protocolType) == 0;
}
