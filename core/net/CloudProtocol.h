// The cloud service's form requests and how its replies are judged. Pure functions: the device
// controller sends what they build and keeps the cookie and the error counter they return.
#pragma once

#include <string>
#include <string_view>

namespace cloud {

inline constexpr const char* kClient = "wizard";
inline constexpr const char* kWizardVersion = "KVR-880X_V 2.01.00";
inline constexpr const char* kLang = "en";
inline constexpr const char* kModel = "KVR-880X";
inline constexpr const char* kCookieName = "myquenor";

struct FormRequest {
    std::string path;
    std::string headers; // extra header lines, "\r\n"-separated
    std::string body;    // values form-encoded, ends in CR LF CR LF
};

struct Account {
    std::string email, password, passwordVerify, nameFirst, nameLast;
};

struct Binding {
    std::string deviceNumber, devicePassword, dfp;
};

FormRequest SignUpRequest(const Account& account, int errCount);
FormRequest SignInRequest(std::string_view email, std::string_view password, int errCount);
// `cookie` is the value of the last sign-up or sign-in reply's cookie, even after an error.
FormRequest BindRequest(const Binding& binding, std::string_view cookie, int errCount);

enum class Kind { SignUp, SignIn, Bind };
// The error counter after a reply of `kind` (first match wins).
int JudgeReply(Kind kind, std::string_view reply, int errCount);

// The value of the cookie `name` in a raw Set-Cookie value ("a=b; c=d"); false (value
// untouched) when it is not there.
bool CookieValue(std::string_view setCookie, std::string_view name, std::string& value);

// A host name the recorder gave for the cloud: letters, digits, dots and hyphens only, so it
// cannot add a user, a port or a path to the address the account password goes to.
bool IsCloudHostName(std::string_view host);

// A bind reply that names the device and the model means the recorder is bound.
bool BindConfirmed(std::string_view reply, std::string_view deviceNumber);

} // namespace cloud
