/*
 * Builds the form-encoded POST requests for the cloud account service (sign-up, sign-in and
 * binding a device to the account) and judges their replies. Each body starts with the shared
 * client, version and language fields, carries the caller's refusal count as err_count, and ends
 * with a blank line. JudgeReply turns a reply into the count for the next attempt. Helpers pull
 * one cookie value from a Set-Cookie line, check a host name's characters and confirm a bind from
 * its reply.
 */
#include "core/net/CloudProtocol.h"

#include "core/codec/FormEncode.h"

#include <climits>

namespace cloud {
namespace {
constexpr const char* kFormType = "Content-Type: application/x-www-form-urlencoded";

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string Field(std::string_view name, std::string_view value) {
    // Only the value is form-encoded; the names are literals in this file.
    return "&" + std::string(name) + "=" + FormEncode(value);
}

// One more refusal; the counter stops at the int range rather than overflowing.
int OneMore(int errCount) { return errCount < INT_MAX ? errCount + 1 : errCount; }

std::string Preamble() {
    return std::string("client=") + kClient + Field("wizard_version", kWizardVersion) +
           Field("lang", kLang);
}
} // namespace

FormRequest SignUpRequest(const Account& a, int errCount) {
    return {"/signin", std::string(kFormType) + "; charset=utf-8",
            Preamble() + "&action=sign-up&accept=accept" + Field("email", a.email) +
                Field("password", a.password) + Field("password_verify", a.passwordVerify) +
                Field("name_first", a.nameFirst) + Field("name_last", a.nameLast) +
                "&err_count=" + std::to_string(errCount) + "\r\n\r\n"};
}

FormRequest SignInRequest(std::string_view email, std::string_view password, int errCount) {
    return {"/account/?signin", kFormType,
            Preamble() + Field("email", email) + Field("password", password) +
                "&err_count=" + std::to_string(errCount) + "\r\n\r\n"};
}

FormRequest BindRequest(const Binding& b, std::string_view cookie, int errCount) {
    // The cookie came from the service's own header; it still must not add header lines.
    std::string safeCookie;
    // Dropping ";" as well keeps the value from ending the pair early and adding a second cookie
    // or attribute before the ";" appended below.
    for (const char c : cookie)
        if (c != '\r' && c != '\n' && c != ';')
            safeCookie += c;
    return {"/account/?add",
            std::string(kFormType) + "\r\nCookie: " + kCookieName + "=" + safeCookie + ";",
            Preamble() + Field("vesko_no", b.deviceNumber) +
                Field("device_password", b.devicePassword) + Field("dfp", b.dfp) +
                "&err_count=" + std::to_string(errCount) + "\r\n\r\n"};
}

// Error markers are checked before "success", so a reply holding both counts as a refusal.
// SIGNINERR001 is tested first because "SIGNINERR" would match it too, and it leaves the count
// unchanged. For example, with count 2, "SIGNINERR002" gives 3, "success" gives 0, and neither
// gives 2.
int JudgeReply(Kind kind, std::string_view reply, int errCount) {
    switch (kind) {
    case Kind::SignUp:
        if (Contains(reply, "SIGNUPERR"))
            return OneMore(errCount);
        break;
    case Kind::SignIn:
        if (Contains(reply, "SIGNINERR001"))
            return errCount;
        if (Contains(reply, "SIGNINERR"))
            return OneMore(errCount);
        break;
    case Kind::Bind:
        if (Contains(reply, "BINDERR"))
            return OneMore(errCount);
        break;
    }
    return Contains(reply, "success") ? 0 : errCount;
}

bool CookieValue(std::string_view setCookie, std::string_view name, std::string& value) {
    size_t pos = 0;
    // Pairs are split on "; " exactly: for "a=1; sid=X; Path=/" and name "sid" the value is "X".
    // After the last pair, pos exceeds the size and the loop ends, so an empty line returns false.
    while (pos <= setCookie.size()) {
        size_t end = setCookie.find("; ", pos);
        if (end == std::string_view::npos)
            end = setCookie.size();
        const std::string_view pair = setCookie.substr(pos, end - pos);
        const size_t eq = pair.find('=');
        if (eq != std::string_view::npos && pair.substr(0, eq) == name) {
            value = std::string(pair.substr(eq + 1));
            return true;
        }
        pos = end + 2;
    }
    return false;
}

bool IsCloudHostName(std::string_view host) {
    // A host name is at most 253 characters, must not start with "." or "-", and may hold only
    // ASCII letters, digits, dots and hyphens.
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-')
        return false;
    for (const char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

bool BindConfirmed(std::string_view reply, std::string_view deviceNumber) {
    // An empty device number would match any reply, so it is refused first.
    return !deviceNumber.empty() && Contains(reply, deviceNumber) && Contains(reply, kModel);
}

} // namespace cloud
