// application/x-www-form-urlencoded values: everything but A-Z a-z 0-9 and "-._~" becomes %XX
// of its UTF-8 byte, so "&", "=" and "+" in a password cannot change the form.
#pragma once

#include <string>
#include <string_view>

std::string FormEncode(std::string_view utf8);
