// One line of the recorder's camera list: nine ";"-separated fields, one camera.
#pragma once

#include "core/net/CameraRecord.h"

#include <optional>
#include <string_view>

// Fields in order: added flag, address, mac, brand, model, account, password, extra, protocol
// type. Missing trailing fields stay empty, fields past the ninth are ignored, text is kept as
// sent. Nothing for a line whose address is empty (the recorder lists such cameras, but they
// cannot be reached or added).
std::optional<CameraRecord> ParseCameraLine(std::string_view line);

// True when the camera answers the discovery protocol's account commands: its protocol type
// reads as 0 (an empty field included); any other number means HTTP.
bool UsesDiscoveryProtocol(const CameraRecord& camera);
