// Values placed into request targets must reach the device exactly as given. The devices read
// the other characters raw, so only those that would change the request are written as %XX:
// "#" (would end the target), "%" (would start an escape), "&" (would start a new field),
// "+" (read as a blank), blank and "?", control bytes and non-ASCII bytes. Everything else,
// "=" and "/" included (Base64 text is sent with its padding raw), stays as it is.
#pragma once

#include <string>
#include <string_view>

// Converts `value` to the device encoding and escapes it as above.
std::string EscapeQueryValue(std::string_view value);
