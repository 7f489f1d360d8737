// The frame header of a JPEG picture, read from its bytes before any decoder sees them, and the
// rule that decides whether a picture is worth decoding at all.
//
// A decoder allocates by what the header claims: a progressive picture whose header says
// 45000 x 45000 makes libjpeg reserve its whole coefficient buffer (gigabytes) for a body of a
// few hundred bytes. The claim is cheap to read and to check, so it is checked first.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct JpegFrame {
    int width = 0;
    int height = 0;
    int components = 0;
    bool progressive = false;
};

// The first frame header (SOF0..SOF15 but DHT, JPG and DAC) after the start-of-image marker,
// walking the marker segments by their lengths; a thumbnail picture prepended to the body is
// the frame a decoder meets first, so it is the one returned. Nothing when the bytes do not open
// with FF D8, a segment runs past the end, the scan or the end comes before a frame header, or
// the header itself is malformed (length not 8 + 3 per component, 1..4 components). Reads each
// byte at most once; never allocates.
std::optional<JpegFrame> ReadJpegFrame(std::string_view bytes);

// Largest side a camera picture may claim.
inline constexpr int kJpegMaxSide = 4096;
// Pixels a picture may claim per byte of its body. An honest baseline picture spends at least
// two bits on every 8 x 8 block of each component (a DC code and an end-of-block code, each a
// Huffman code of one bit or more), so one byte holds at most 256 pixels of a grey picture, and
// fewer of a colour one. Progressive pictures can code long runs of empty blocks in a few bits;
// a camera has no reason to send those, and the bound holds them to the same rule.
inline constexpr size_t kJpegPixelsPerByte = 256;

// Empty when `frame` may be decoded from a body of `bodySize` bytes: both sides 1..4096 and
// width x height at most 256 x bodySize. Otherwise why not, in words for a log or a terminal.
std::string JpegFrameRefusal(const JpegFrame& frame, size_t bodySize);

// ReadJpegFrame, then JpegFrameRefusal: empty when `bytes` may go to a decoder.
std::string CheckJpegBeforeDecoding(std::string_view bytes);
