/*
 * Accepts a body only when its first three and last two bytes match the JPEG markers.
 */
#include "tools/skarvel-cli/WholeJpeg.h"

bool IsWholeJpeg(std::string_view body) {
    constexpr std::string_view kStart("\xFF\xD8\xFF", 3), kEnd("\xFF\xD9", 2);
    // A body under five bytes fails here, before either substr is taken.
    return body.size() >= kStart.size() + kEnd.size() && body.substr(0, 3) == kStart &&
           body.substr(body.size() - 2) == kEnd;
}
