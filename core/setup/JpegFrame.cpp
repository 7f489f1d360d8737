/*
 * Finds the first frame header in a JPEG body by walking its marker segments, and refuses pictures
 * whose claimed size is unreasonable before any decoder allocates for them. ReadJpegFrame extracts
 * the dimensions, JpegFrameRefusal judges them against the body size, and CheckJpegBeforeDecoding
 * runs the two in order.
 */
#include "core/setup/JpegFrame.h"

#include <cstdint>

namespace {
// The cast through unsigned char makes 0xFF read as 255, so comparisons with marker values hold
// even where char is signed.
int Byte(std::string_view b, size_t at) {
    return static_cast<unsigned char>(b[at]);
}

// SOFn: C0..CF except C4 (DHT), C8 (JPG, reserved) and CC (DAC).
bool IsFrameHeader(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length: TEM and RST0..RST7.
bool StandsAlone(int marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}
} // namespace

std::optional<JpegFrame> ReadJpegFrame(std::string_view bytes) {
    // Four bytes is the least that holds the start-of-image marker plus the first byte pair of the
    // next marker.
    if (bytes.size() < 4 || Byte(bytes, 0) != 0xFF || Byte(bytes, 1) != 0xD8)
        return std::nullopt;
    size_t at = 2;
    while (at < bytes.size()) {
        if (Byte(bytes, at) != 0xFF)
            return std::nullopt; // a marker was due here
        // Any run of FF bytes before a marker code is padding, so FF FF FF C0 is read as marker
        // C0.
        while (at < bytes.size() && Byte(bytes, at) == 0xFF)
            ++at; // fill bytes
        if (at >= bytes.size())
            return std::nullopt;
        const int marker = Byte(bytes, at++);
        if (StandsAlone(marker))
            continue;
        // FF 00 is a stuffed byte that belongs to scan data, so meeting it here means the segments
        // have gone wrong.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00)
            return std::nullopt; // a second start, the end or the scan before any frame
        if (at + 2 > bytes.size())
            return std::nullopt;
        // The length is big-endian and counts its own two bytes: FF C0 00 11 for three components
        // gives 17, which is 8 + 3 × 3.
        const size_t length = static_cast<size_t>(Byte(bytes, at) << 8 | Byte(bytes, at + 1));
        // Here `at` points at the length field and is at most size − 2, so the subtraction cannot
        // wrap; a segment must end within the bytes.
        if (length < 2 || length > bytes.size() - at)
            return std::nullopt;
        if (IsFrameHeader(marker)) {
            // length, precision, height, width, component count, then 3 bytes per component
            if (length < 8)
                return std::nullopt;
            JpegFrame frame;
            // at + 2 is the precision byte, so height comes from at + 3..4 and width from at +
            // 5..6.
            frame.height = Byte(bytes, at + 3) << 8 | Byte(bytes, at + 4);
            frame.width = Byte(bytes, at + 5) << 8 | Byte(bytes, at + 6);
            frame.components = Byte(bytes, at + 7);
            frame.progressive =
                marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            if (frame.components < 1 || frame.components > 4 ||
                length != 8 + 3 * static_cast<size_t>(frame.components))
                return std::nullopt;
            return frame;
        }
        // Because the length includes its own bytes, this lands on the next segment's FF.
        at += length;
    }
    return std::nullopt;
}

// Checks run in order: non-positive sides, then sides over 4096, then the pixel count against the
// body size.
std::string JpegFrameRefusal(const JpegFrame& frame, size_t bodySize) {
    const std::string claim = std::to_string(frame.width) + " x " + std::to_string(frame.height);
    if (frame.width < 1 || frame.height < 1)
        return "the picture claims " + claim + " pixels";
    if (frame.width > kJpegMaxSide || frame.height > kJpegMaxSide)
        return "the picture claims " + claim + " pixels, more than " +
               std::to_string(kJpegMaxSide) + " a side";
    // Each side is at most 4096 here; 4096 × 4096 gives 16,777,216 pixels, which needs a body of
    // at least 65,536 bytes.
    const uint64_t pixels =
        static_cast<uint64_t>(frame.width) * static_cast<uint64_t>(frame.height);
    if (pixels > static_cast<uint64_t>(bodySize) * kJpegPixelsPerByte)
        return "the picture claims " + claim + " pixels in " + std::to_string(bodySize) +
               " bytes, more than a picture that size can hold";
    return {};
}

std::string CheckJpegBeforeDecoding(std::string_view bytes) {
    const std::optional<JpegFrame> frame = ReadJpegFrame(bytes);
    if (!frame)
        return "no JPEG frame header before the picture data";
    // The whole byte count, headers included, is used as the body size.
    return JpegFrameRefusal(*frame, bytes.size());
}
