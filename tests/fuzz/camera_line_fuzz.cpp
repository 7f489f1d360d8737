// The recorder's camera list of any content: split into lines as the controller does, each
// line read as a camera, and its address split into host and port.
#include "FuzzCheck.h"
#include "core/codec/TextEncoding.h"
#include "core/net/ReplyParser.h"
#include "core/setup/CameraAddress.h"
#include "core/setup/CameraLine.h"

namespace {
void CheckLine(std::string_view line) {
    const auto camera = ParseCameraLine(line);
    if (!camera)
        return;
    FUZZ_CHECK(!camera->address.empty());
    // The nine fields, joined again, are the line up to its ninth field's end.
    const std::string fields[] = {camera->addedFlag, camera->address, camera->mac,
                                  camera->brand,     camera->model,   camera->account,
                                  camera->password,  camera->extra,   camera->protocolType};
    std::string joined;
    for (const std::string& f : fields) {
        FUZZ_CHECK(f.find(';') == std::string::npos);
        if (&f != &fields[0])
            joined += ';';
        joined += f;
    }
    FUZZ_CHECK(line.substr(0, joined.size()) == joined || joined.size() > line.size());
    UsesDiscoveryProtocol(*camera);

    const CameraAddress where = SplitCameraAddress(camera->address);
    FUZZ_CHECK(where.port >= 1 && where.port <= 65535);
    FUZZ_CHECK(where.host.find(':') == std::string::npos);
    FUZZ_CHECK(camera->address.rfind(where.host, 0) == 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    CheckLine(raw); // one line as sent, any bytes
    ReplyParser parser(FromDeviceText(raw));
    const int count = parser.SplitLines("\r\n");
    for (int i = 0; i < count; ++i)
        CheckLine(parser.ValueAt(i));
    return 0;
}
