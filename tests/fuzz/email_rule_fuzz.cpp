// The cloud page's e-mail check on any text: an accepted address has its "@" and a dotted
// domain, and a character that can never be part of one is never accepted.
#include "FuzzCheck.h"
#include "core/setup/EmailRule.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view email(reinterpret_cast<const char*>(data), size);
    if (!IsAcceptableEmail(email))
        return 0;
    const size_t at = email.rfind('@');
    FUZZ_CHECK(at != std::string_view::npos && at > 0);
    const std::string_view domain = email.substr(at + 1);
    FUZZ_CHECK(domain.find('.') != std::string_view::npos);
    for (const char c : domain) {
        const auto b = static_cast<unsigned char>(c);
        FUZZ_CHECK(b > 0x20 && b != 0x7F && c != '"' && c != '\\');
    }
    // A line break would split the form field it goes into.
    FUZZ_CHECK(email.find_first_of("\r\n") == std::string_view::npos);
    return 0;
}
