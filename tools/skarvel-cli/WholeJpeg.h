// Whether a snapshot body is a whole JPEG picture before it is saved as one: it opens with the
// start-of-image marker followed by another marker (FF D8 FF) and closes with the end-of-image
// marker (FF D9). An error page, a single byte or a picture cut short is none.
#pragma once

#include <string_view>

bool IsWholeJpeg(std::string_view body);
