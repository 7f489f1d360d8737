// Base64 with the standard alphabet of RFC 4648, "=" padding and no line breaks. Used for HTTP
// Basic credentials, the account slots of UDP commands and the add-camera account fields.
#pragma once

#include <string>
#include <string_view>

// Encodes the bytes of `data`. Any input length is accepted; the result is 4 * ceil(n / 3)
// characters long.
std::string Base64Encode(std::string_view data);
