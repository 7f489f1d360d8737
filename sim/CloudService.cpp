/*
 * Simulates the cloud portal. handle answers the index page, rejects anything that is not a POST
 * to a known path, decodes the form and, under the simulation's mutex, dispatches to signUp,
 * signIn or bind. Sessions map a cookie token to an e-mail, which is empty for failed attempts, so
 * only a successful sign-up or sign-in yields a session that bind accepts. Every reply body ends
 * in CR LF, and each handler records its outcome in the log entry.
 */
#include "CloudService.h"

namespace sim {

namespace {

HttpReply reply(const std::string& body) {
    HttpReply r;
    r.body = body + "\r\n";
    return r;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    size_t b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

bool plausibleEmail(const std::string& e) {
    size_t at = e.find('@');
    return at != std::string::npos && at > 0 && e.find('.', at) != std::string::npos &&
           e.back() != '.' && e.find(' ') == std::string::npos && e.size() <= 100;
}

} // namespace

// Returns the value of the first cookie with the given name in a Cookie header, or empty when
// there is none. For example, "a=1; myquenor=abc" with name myquenor gives "abc".
std::string cookieValue(const std::string& header, const std::string& name) {
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find(';', start);
        if (end == std::string::npos)
            end = header.size();
        std::string piece = trim(header.substr(start, end - start));
        size_t eq = piece.find('=');
        if (eq != std::string::npos && piece.substr(0, eq) == name)
            return piece.substr(eq + 1);
        start = end + 1;
    }
    return "";
}

std::string CloudHttp::requestName(const HttpRequest& req) const {
    // The path "/signin" is the sign-up form. Signing in and binding both post to "/account/" and
    // differ only by the raw query.
    if (req.path == "/signin")
        return "signup";
    if (req.path == "/account/" && req.rawQuery == "signin")
        return "signin";
    if (req.path == "/account/" && req.rawQuery == "add")
        return "bind";
    return req.path == "/" ? "page" : "unknown";
}

std::string CloudHttp::newSession(const std::string& email) {
    std::string token = randomHex(20);
    // Each call adds an entry. Failures pass an empty e-mail, so their token cannot get through
    // bind.
    cloud_.sessions[token] = email;
    return token;
}

HttpReply CloudHttp::signUp(const std::map<std::string, std::string>& f, LogEntry& entry) {
    auto v = [&](const char* k) {
        auto it = f.find(k);
        return it == f.end() ? std::string() : it->second;
    };
    // Counted before validation, so failed sign-ups are included.
    cloud_.signups++;
    std::string email = v("email"), pw = v("password");
    // The checks run in the order below, and the first failing one sets the error. The duplicate
    // e-mail check runs only when every field is valid.
    std::string err;
    if (v("action") != "sign-up" || v("accept") != "accept")
        err = "SIGNUPERR007: Please accept the terms of service.";
    else if (!plausibleEmail(email))
        err = "SIGNUPERR001: The e-mail address is not valid.";
    else if (pw.size() < 6 || pw.size() > 32)
        err = "SIGNUPERR002: The password must have 6 to 32 characters.";
    else if (pw != v("password_verify"))
        err = "SIGNUPERR003: The passwords do not match.";
    else if (pw.find_first_of(" &=") != std::string::npos)
        err = "SIGNUPERR004: The password contains characters that are not allowed.";
    else if (v("name_first").empty() || v("name_last").empty())
        err = "SIGNUPERR005: Please enter your first and last name.";
    else
        for (const auto& a : cloud_.accounts)
            if (a.email == email)
                err = "SIGNUPERR006: This e-mail address is already registered.";
    HttpReply r;
    if (!err.empty()) {
        r = reply(err);
        // A failed sign-up still sets a cookie, but its session carries no e-mail.
        r.headers.push_back({"Set-Cookie", "myquenor=" + newSession("") + "; path=/; HttpOnly"});
        // The outcome logs the 12-character error code, such as SIGNUPERR002, together with the
        // err_count the client sent.
        entry.outcome = err.substr(0, 12) + " err_count=" + v("err_count");
        return r;
    }
    cloud_.accounts.push_back({email, pw, v("name_first"), v("name_last")});
    r = reply("success: account created for " + email);
    r.headers.push_back({"Set-Cookie", "myquenor=" + newSession(email) + "; path=/; HttpOnly"});
    entry.outcome = "success, account " + email + " err_count=" + v("err_count");
    return r;
}

HttpReply CloudHttp::signIn(const std::map<std::string, std::string>& f, LogEntry& entry) {
    auto v = [&](const char* k) {
        auto it = f.find(k);
        return it == f.end() ? std::string() : it->second;
    };
    cloud_.signins++;
    std::string email = v("email");
    const CloudAccount* acc = nullptr;
    for (const auto& a : cloud_.accounts)
        if (a.email == email)
            acc = &a;
    std::string err;
    // The lockout depends only on the form's err_count field. A value of 5 or more is refused
    // before the account is looked up, and absent or non-numeric text reads as 0.
    if (std::atoi(v("err_count").c_str()) >= 5)
        err = "SIGNINERR003: Too many failed attempts; please try again later.";
    else if (!acc)
        err = "SIGNINERR001: This e-mail address is not registered.";
    else if (acc->password != v("password"))
        err = "SIGNINERR002: The password is wrong.";
    HttpReply r = reply(err.empty() ? "success: signed in as " + email : err);
    // Every sign-in reply replaces the session cookie; only a success ties it to the e-mail.
    r.headers.push_back({"Set-Cookie", "myquenor=" + newSession(err.empty() ? email : "") +
                                           "; path=/; HttpOnly"});
    entry.outcome = (err.empty() ? "success" : err.substr(0, 12)) + " err_count=" + v("err_count");
    return r;
}

HttpReply CloudHttp::bind(const std::map<std::string, std::string>& f, const std::string& cookie,
                          LogEntry& entry) {
    auto v = [&](const char* k) {
        auto it = f.find(k);
        return it == f.end() ? std::string() : it->second;
    };
    cloud_.binds++;
    std::string token = cookieValue(cookie, "myquenor");
    auto session = cloud_.sessions.find(token);
    // A missing or unknown cookie leaves email empty, which the first check below reports as not
    // signed in.
    std::string email = session == cloud_.sessions.end() ? "" : session->second;
    std::string number = v("vesko_no");
    const Recorder* rec = nullptr;
    for (const auto& r : sim_.world().recorders)
        if (r->portalNumber == number)
            rec = r.get();
    // Checked in order: session, device number, device password, fingerprint, and finally whether
    // another account holds the device.
    std::string err;
    if (email.empty())
        err = "BINDERR001: Please sign in first.";
    else if (!rec)
        err = "BINDERR002: Unknown device number.";
    else if (rec->password != v("device_password"))
        err = "BINDERR003: The device password is wrong.";
    else if (rec->portalDfp != v("dfp"))
        err = "BINDERR004: The device does not match its number.";
    else
        for (const auto& b : cloud_.bindings)
            if (b.device == number && b.email != email)
                err = "BINDERR005: The device belongs to another account.";
    if (!err.empty()) {
        entry.outcome = err.substr(0, 10) + " err_count=" + v("err_count");
        return reply(err);
    }
    // Binding a device that is already bound to the same account succeeds without adding a second
    // record.
    bool already = false;
    for (const auto& b : cloud_.bindings)
        already = already || b.device == number;
    if (!already)
        cloud_.bindings.push_back({number, email, rec->model, rec->portalDfp});
    entry.outcome = "success, " + number + " bound to " + email;
    return reply("success: device " + number + " (" + rec->model + ") added to " + email);
}

HttpReply CloudHttp::handle(const HttpRequest& req, LogEntry& entry) {
    std::string name = requestName(req);
    if (name == "page") {
        HttpReply r;
        r.contentType = "text/html";
        r.body = "<!DOCTYPE html><html><body><h1>myquenor</h1><p>Simulated cloud portal.</p>"
                 "</body></html>\n";
        entry.outcome = "200";
        return r;
    }
    // The index page answers any method, but every other request must be a POST to a known path or
    // it gets a 404.
    if (name == "unknown" || req.method != "POST") {
        HttpReply r;
        r.status = 404;
        r.body = "404 Not Found\r\n";
        entry.outcome = "404";
        return r;
    }
    // The form ends in CR LF CR LF; values are %XX-decoded, "+" stays a plus sign.
    std::string body = req.body;
    // Trailing CR and LF are stripped so the last form value does not carry them.
    while (!body.empty() && (body.back() == '\r' || body.back() == '\n'))
        body.pop_back();
    auto form = parseQuery(body);
    // signUp, signIn and bind read and change shared account, session, binding and recorder state,
    // and they rely on the caller holding this lock.
    std::lock_guard<std::mutex> lock(sim_.mutex());
    if (name == "signup")
        return signUp(form, entry);
    if (name == "signin")
        return signIn(form, entry);
    return bind(form, req.cookie, entry);
}

} // namespace sim
