/*
 * Checks ReadJpegFrame, which walks marker segments from the start marker and reports width,
 * height, component count and progressive flag from the first frame header it meets. It also
 * checks JpegFrameRefusal and CheckJpegBeforeDecoding, which refuse sizes the compressed body
 * cannot plausibly hold, before any decoding. The helpers build real segment layouts, so each case
 * varies only one field.
 */
#include "core/setup/JpegFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string Segment(int marker, const std::string& payload) {
    // A JPEG segment length counts its own two bytes but not the marker, so a 14-byte payload is
    // written as 16.
    const size_t length = payload.size() + 2;
    return std::string{'\xff', static_cast<char>(marker), static_cast<char>(length >> 8),
                       static_cast<char>(length & 0xff)} +
           payload;
}

std::string FrameHeader(int marker, int width, int height, int components) {
    // Frame payload: precision 8, then height and width as big-endian 16-bit values, then the
    // component count. Each component adds three bytes: id, sampling 0x11 and table 0. Three
    // components give a length of 2 + 6 + 9 = 17.
    std::string p{8,
                  static_cast<char>(height >> 8),
                  static_cast<char>(height & 0xff),
                  static_cast<char>(width >> 8),
                  static_cast<char>(width & 0xff),
                  static_cast<char>(components)};
    for (int c = 0; c < components; ++c)
        p += std::string{static_cast<char>(c + 1), 0x11, 0};
    return Segment(marker, p);
}

const std::string kStart = "\xff\xd8";
const std::string kApp0 = Segment(0xe0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
const std::string kTables =
    Segment(0xdb, std::string(65, '\1')) + Segment(0xc4, std::string(30, '\2'));
// The scan is a start-of-scan segment, 5000 body bytes with no 0xff among them, and the end
// marker.
const std::string kScan =
    Segment(0xda, std::string(10, '\0')) + std::string(5000, '\x55') + "\xff\xd9";

TEST(JpegFrame, ReadsTheFirstFrameHeader) {
    const struct {
        const char* name;
        std::string bytes;
        bool found;
        int width, height, components;
        bool progressive;
    } cases[] = {
        {"baseline", kStart + kApp0 + kTables + FrameHeader(0xc0, 1920, 1080, 3) + kScan, true,
         1920, 1080, 3, false},
        {"progressive", kStart + kTables + FrameHeader(0xc2, 640, 480, 1) + kScan, true, 640, 480,
         1, true},
        {"fill bytes before a marker", kStart + "\xff\xff" + FrameHeader(0xc1, 8, 8, 3) + kScan,
         true, 8, 8, 3, false},
        {"thumbnail first: its frame is the one met first",
         kStart + FrameHeader(0xc0, 64, 36, 3) + kScan + kStart +
             FrameHeader(0xc2, 45000, 45000, 3),
         true, 64, 36, 3, false},
        {"DHT is not a frame header", kStart + Segment(0xc4, std::string(6, '\0')) + kScan, false,
         0, 0, 0, false},
        {"scan before any frame", kStart + kApp0 + kScan, false, 0, 0, 0, false},
        {"no start marker", kApp0 + FrameHeader(0xc0, 8, 8, 3), false, 0, 0, 0, false},
        {"segment runs past the end", kStart + kApp0.substr(0, 10), false, 0, 0, 0, false},
        {"frame header cut", kStart + FrameHeader(0xc0, 8, 8, 3).substr(0, 9), false, 0, 0, 0,
         false},
        {"frame length disagrees with components",
         kStart + Segment(0xc0, std::string{8, 0, 8, 0, 8, 3, 1, 0x11, 0}) + kScan, false, 0, 0, 0,
         false},
        {"five components", kStart + FrameHeader(0xc0, 8, 8, 5) + kScan, false, 0, 0, 0, false},
        {"junk where a marker is due", kStart + "ab" + FrameHeader(0xc0, 8, 8, 3), false, 0, 0, 0,
         false},
        {"zero length segment",
         kStart + std::string("\xff\xe1\0\0", 4) + FrameHeader(0xc0, 8, 8, 3), false, 0, 0, 0,
         false},
    };
    // ASSERT stops at the first case whose presence differs, so the field checks below never read
    // an empty optional. The cases expect fill 0xff bytes to be skipped and SOF0, SOF1 and SOF2 to
    // count, with only C2 progressive. A scan before any frame ends the search. A length under 2,
    // a length that disagrees with the component count, and five components are all refused.
    for (const auto& c : cases) {
        const auto frame = ReadJpegFrame(c.bytes);
        ASSERT_EQ(frame.has_value(), c.found) << c.name;
        if (!frame)
            continue;
        EXPECT_EQ(frame->width, c.width) << c.name;
        EXPECT_EQ(frame->height, c.height) << c.name;
        EXPECT_EQ(frame->components, c.components) << c.name;
        EXPECT_EQ(frame->progressive, c.progressive) << c.name;
    }
}

// Sides at most 4096, and no more than 256 pixels claimed per byte of the body.
TEST(JpegFrame, RefusesClaimsTheBodyCannotHold) {
    // The density limit works out as follows. 4096 × 4096 = 16777216 pixels / 256 = 65536 bytes,
    // so 65535 is refused. 64 × 64 = 4096 / 256 = 16 > 15 is refused. 16 × 16 = 256 needs only 1
    // byte. 1920 × 1080 needs 8100.
    const struct {
        int width, height;
        size_t body;
        bool refused;
    } cases[] = {
        {1920, 1080, 200'000, false},
        {4096, 4096, 65'536, false},
        {4096, 4096, 65'535, true},
        {4097, 16, 1'000'000, true},
        {16, 4097, 1'000'000, true},
        {45000, 45000, 784, true},
        {45000, 45000, 2'160'000, true},
        {0, 480, 10'000, true},
        {16, 16, 1, false},
        {64, 64, 15, true},
    };
    for (const auto& c : cases) {
        const std::string why = JpegFrameRefusal({c.width, c.height, 3, false}, c.body);
        EXPECT_EQ(!why.empty(), c.refused) << c.width << " x " << c.height << " in " << c.body;
    }
    // A progressive header claiming 45000 × 45000 over a 5000-byte scan must be refused with its
    // size in the text. Non-JPEG bytes are refused too, and a 160 × 90 picture passes with "".
    const std::string bomb = kStart + FrameHeader(0xc2, 45000, 45000, 3) + kScan;
    EXPECT_NE(CheckJpegBeforeDecoding(bomb).find("45000 x 45000"), std::string::npos);
    EXPECT_FALSE(CheckJpegBeforeDecoding("<html>401</html>").empty());
    EXPECT_EQ(CheckJpegBeforeDecoding(kStart + FrameHeader(0xc0, 160, 90, 3) + kScan), "");
}
} // namespace
