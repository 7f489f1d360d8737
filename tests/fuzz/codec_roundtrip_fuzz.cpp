// The encodings whose output a peer decodes: each must come back unchanged through a decoder
// that is not ours (OpenSSL's Base64, libcurl's %XX), and text conversions must hold their
// round trips.
#include "FuzzCheck.h"
#include "core/codec/Base64.h"
#include "core/codec/FormEncode.h"
#include "core/codec/QueryEscape.h"
#include "core/codec/TextEncoding.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <string>
#include <string_view>

namespace {
std::string Base64Decode(const std::string& text) {
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    FUZZ_CHECK(n >= 0);
    // EVP_DecodeBlock counts the padding as zero bytes.
    size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=')
        ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

std::string Unescape(const std::string& text) {
    int length = 0;
    char* raw = curl_easy_unescape(nullptr, text.c_str(), static_cast<int>(text.size()), &length);
    FUZZ_CHECK(raw != nullptr);
    std::string out(raw, static_cast<size_t>(length));
    curl_free(raw);
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    const std::string b64 = Base64Encode(input);
    FUZZ_CHECK(b64.size() == (size + 2) / 3 * 4);
    FUZZ_CHECK(Base64Decode(b64) == input);

    // Query values: nothing left raw that would change the request, and the value comes back.
    const std::string query = EscapeQueryValue(input);
    for (const char c : query) {
        const auto b = static_cast<unsigned char>(c);
        FUZZ_CHECK(b > 0x20 && b < 0x7F && c != '#' && c != '&' && c != '+' && c != '?');
    }
    FUZZ_CHECK(Unescape(query) == ToDeviceText(input));

    const std::string form = FormEncode(input);
    FUZZ_CHECK(form.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                      "0123456789-._~%") == std::string::npos);
    FUZZ_CHECK(Unescape(form) == input);

    // Device text is made valid UTF-8 once and then left alone; valid UTF-8 survives UTF-16LE.
    const std::string text = FromDeviceText(input);
    FUZZ_CHECK(FromDeviceText(text) == text);
    const std::string wide = Utf8ToUtf16Le(text);
    FUZZ_CHECK(wide.size() % 2 == 0);
    FUZZ_CHECK(Utf16LeToUtf8(reinterpret_cast<const unsigned char*>(wide.data()), wide.size()) ==
               text);
    FUZZ_CHECK(Utf8Length(text) <= text.size());
    const std::string back = Utf16LeToUtf8(data, size);
    FUZZ_CHECK(FromDeviceText(back) == back);
    return 0;
}
