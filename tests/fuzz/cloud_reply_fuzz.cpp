// The cloud service's replies and Set-Cookie values of any content, and the forms built back
// from what they and the recorder gave: judged replies, the cookie carried into the bind form,
// and host names checked before a password goes to them.
#include "FuzzCheck.h"
#include "core/net/CloudProtocol.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>

namespace {
size_t CountOf(std::string_view text, std::string_view part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// A form's fields cannot be added to by a value, and it ends once.
void CheckForm(const cloud::FormRequest& form, size_t fields) {
    FUZZ_CHECK(static_cast<size_t>(std::count(form.body.begin(), form.body.end(), '&')) == fields);
    FUZZ_CHECK(CountOf(form.body, "\r\n") == 2 && form.body.ends_with("\r\n\r\n"));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int errCount = in.ConsumeIntegral<int>();
    const std::string name = in.ConsumeBool() ? cloud::kCookieName : in.ConsumeRandomLengthString(12);
    const std::string setCookie = in.ConsumeRandomLengthString(200);
    const std::string field = in.ConsumeRandomLengthString(64);
    const std::string reply = in.ConsumeRemainingBytesAsString();

    for (const cloud::Kind kind : {cloud::Kind::SignUp, cloud::Kind::SignIn, cloud::Kind::Bind}) {
        const int after = cloud::JudgeReply(kind, reply, errCount);
        FUZZ_CHECK(after == 0 || after == errCount || after == errCount + 1 ||
                   (errCount == INT_MAX && after == INT_MAX));
    }

    std::string cookie = "kept";
    if (cloud::CookieValue(setCookie, name, cookie))
        FUZZ_CHECK(setCookie.find(name + "=" + cookie) != std::string::npos);
    else
        FUZZ_CHECK(cookie == "kept");
    const cloud::FormRequest bind = cloud::BindRequest({field, field, field}, cookie, 0);
    // The cookie header adds exactly one line to the fixed content type.
    FUZZ_CHECK(CountOf(bind.headers, "\r\n") == 1);
    FUZZ_CHECK(bind.headers.substr(bind.headers.find("Cookie:")).find(';') ==
               bind.headers.size() - bind.headers.find("Cookie:") - 1);
    CheckForm(bind, 6);
    CheckForm(cloud::SignInRequest(field, reply, errCount), 5);
    CheckForm(cloud::SignUpRequest({field, reply, field, setCookie, name}, errCount), 10);

    if (cloud::IsCloudHostName(reply))
        FUZZ_CHECK(reply.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                           "0123456789.-") == std::string::npos);
    if (cloud::BindConfirmed(reply, field))
        FUZZ_CHECK(!field.empty() && reply.find(field) != std::string::npos);
    return 0;
}
