// A camera's picture bytes measured before decoding: the frame header read within the bytes,
// and a picture let through only when its claim fits the rule.
#include "FuzzCheck.h"
#include "core/setup/JpegFrame.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto frame = ReadJpegFrame(bytes);
    if (frame) {
        FUZZ_CHECK(size >= 4 && data[0] == 0xFF && data[1] == 0xD8);
        FUZZ_CHECK(frame->components >= 1 && frame->components <= 4);
        FUZZ_CHECK(frame->width >= 0 && frame->width <= 0xFFFF);
        FUZZ_CHECK(frame->height >= 0 && frame->height <= 0xFFFF);
    }
    const std::string refusal = CheckJpegBeforeDecoding(bytes);
    FUZZ_CHECK(refusal.empty() == (frame && JpegFrameRefusal(*frame, size).empty()));
    if (refusal.empty()) {
        FUZZ_CHECK(frame->width >= 1 && frame->width <= kJpegMaxSide);
        FUZZ_CHECK(frame->height >= 1 && frame->height <= kJpegMaxSide);
        FUZZ_CHECK(static_cast<size_t>(frame->width) * static_cast<size_t>(frame->height) <=
                   size * kJpegPixelsPerByte);
    }
    return 0;
}
