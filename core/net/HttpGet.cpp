/*
 * A blocking HTTP client over CurlTransfer, shared between threads through opMutex_. Connect
 * stores host, credentials, port and CA paths and opens the transfer. SendGet, Get and the Post
 * calls build a request with MakeRequest and add a Basic or Digest Authorization line according to
 * the current target's mode. They then run Exchange, which answers 401 challenges by resending.
 * Authentication state lives per target in targets_, keyed by scheme, host, port and user; auth_
 * points at the entry SelectTarget chose. Most public methods take the lock and call a *Locked
 * form; status, headers and error text are read afterwards through the Query methods.
 */
#include "core/net/HttpGet.h"

#include "core/codec/Base64.h"
#include "core/codec/TextEncoding.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {
bool HasLineBreakOrNul(std::string_view text) {
    // A three-character view keeps the NUL, which a plain literal would end at.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string EnvValue(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty.
    return value ? value : "";
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}
} // namespace

HttpGet::HttpGet(RandomSource* random) : random_(random) {
    auto first = std::make_unique<TargetAuth>(random_);
    auth_ = first.get();
    // The empty key gives auth_ a valid target before any Connect. No real key is empty, since
    // each starts with the scheme.
    targets_.emplace(std::string(), std::move(first)); // before any Connect
}

// The key says who is asked with which credentials: a new password for the same user is the
// same target (its challenge still holds; only the answer changes).
void HttpGet::SelectTarget() {
    const std::string key = std::string(secure_ ? "https://" : "http://") + host_ + ":" +
                            std::to_string(port_) + " " + user_;
    auto it = targets_.find(key);
    if (it == targets_.end())
        it = targets_.emplace(key, std::make_unique<TargetAuth>(random_)).first;
    auth_ = it->second.get();
    // authMode_ mirrors the target's mode; SetModeLocked keeps the two in step.
    authMode_ = auth_->mode;
}

void HttpGet::SetModeLocked(int mode) {
    auth_->mode = mode;
    authMode_ = mode;
}

void HttpGet::ForgetCredentials() {
    std::lock_guard lock(opMutex_);
    // Overwrite in place before letting go: the bytes are not left behind in freed memory.
    std::fill(password_.begin(), password_.end(), '\0');
    password_.clear();
    password_.shrink_to_fit();
}

HttpGet::~HttpGet() { Close(); }

bool HttpGet::Connect(std::string_view host, std::string_view user, std::string_view password,
                      uint32_t timeoutMs, int secure, int port) {
    std::lock_guard lock(opMutex_);
    host_ = host;
    user_ = user;
    password_ = password;
    secure_ = secure > 0;
    // Any `secure` of 0 or below means plain HTTP on port 80; a nonzero `port` overrides the
    // default.
    port_ = secure_ ? 443 : 80;
    if (port != 0)
        port_ = port;
    timeoutMs_ = timeoutMs;
    // The CA paths are read from the environment again on each Connect.
    caFile_ = EnvValue("SSL_CERT_FILE");
    caDir_ = EnvValue("SSL_CERT_DIR");
    // This comes after host, port and user are set, because the target key is built from them.
    SelectTarget();
    // The previous transfer is let go, and the cancel flag cleared so an earlier Close does not
    // abort the new calls.
    transfer_.Release();
    transfer_.ClearCancel();
    return transfer_.Open();
}

bool HttpGet::Close() {
    // Cancelling before the lock matters: after it, Close would wait for the blocked call it means
    // to stop.
    transfer_.Cancel(); // a call blocked on another thread lets go of the lock within ~50 ms
    std::lock_guard lock(opMutex_);
    CloseLocked();
    return true;
}

void HttpGet::CloseLocked() {
    transfer_.Release();
    transfer_.ClearCancel();
}

CurlTransfer::Request HttpGet::MakeRequest(Kind kind, std::string_view path) const {
    CurlTransfer::Request request;
    std::string authority = host_;
    // A host with a colon and no bracket is bracketed: "fe80::1" becomes "[fe80::1]", while
    // "[::1]" is left as it is.
    if (authority.find(':') != std::string::npos && authority.front() != '[')
        authority = "[" + authority + "]"; // an IPv6 literal
    request.url = (secure_ ? "https://" : "http://") + authority + ":" + std::to_string(port_);
    // A path without a leading slash gets one: "cgi" becomes ".../cgi", and an empty path becomes
    // "/".
    if (path.empty() || path.front() != '/')
        request.url += '/';
    request.url += path;
    request.connectTimeoutMs = timeoutMs_;
    request.receiveTimeoutMs = timeoutMs_;
    request.caFile = caFile_;
    request.caDir = caDir_;
    // GETs accept any certificate and skip proxies, while forms and uploads use strict TLS. In
    // curl's header list, a name with nothing after the colon removes the header curl would add.
    switch (kind) {
    case Kind::kGet:
        request.tls = CurlTransfer::Tls::kAcceptAny;
        request.direct = true; // a device on the local network: its passwords go to no proxy
        request.headers.push_back("Accept:"); // no accept list
        break;
    case Kind::kForm:
        request.tls = CurlTransfer::Tls::kStrict;
        request.headers.push_back("Accept:");
        break;
    case Kind::kUpload:
        request.tls = CurlTransfer::Tls::kStrict;
        break;
    }
    return request;
}

std::string HttpGet::BasicHeader(bool withPassword) const {
    // Without the password the credentials are "user:".
    const std::string credentials = user_ + ":" + (withPassword ? password_ : std::string());
    return "Authorization: Basic " + Base64Encode(ToDeviceText(credentials));
}

bool HttpGet::SendGet(std::string_view path) {
    std::lock_guard lock(opMutex_);
    return SendGetLocked(path);
}

bool HttpGet::SendGetLocked(std::string_view path) {
    if (!transfer_.IsOpen()) {
        transfer_.Drop();
        transfer_.SetErrorText("not connected");
        return false;
    }
    CurlTransfer::Request request = MakeRequest(Kind::kGet, path);
    bool basicSent = false;
    // Basic goes out up front only in Basic mode, and then only with an empty password or after
    // the server accepted Basic. Otherwise the first request goes without, and Exchange answers
    // the challenge.
    if (auth_->mode == kAuthBasic && password_.empty() && !user_.empty()) {
        request.headers.push_back(BasicHeader(false));
        basicSent = true; // "user:" is all there is to answer with
    } else if (auth_->mode == kAuthBasic && auth_->basicAccepted) {
        request.headers.push_back(BasicHeader(true)); // the server took these credentials
        basicSent = true;
    }
    bool digestSent = false;
    // A refused Digest challenge stops the call here, with its reason as the error text.
    if (auth_->mode == kAuthDigest && !AddDigestAnswer(request, "GET", path, digestSent))
        return false;
    if (!Exchange(request, "GET", path, basicSent, digestSent))
        return false;
    const int status = CheckStatusLocked();
    // 401 and 409 count as failure; CheckStatusLocked also takes a 401's Digest challenge for the
    // next request.
    return status != 401 && status != 409;
}

bool HttpGet::ReadAvailable(char* buffer, size_t capacity, size_t& count) {
    std::lock_guard lock(opMutex_);
    count = 0;
    // Only kError fails the call; a count of 0 still succeeds.
    return transfer_.ReadBody(buffer, capacity, count) != CurlTransfer::Read::kError;
}

bool HttpGet::Get(std::string_view path, char* buffer, size_t& length) {
    std::lock_guard lock(opMutex_);
    if (!SendGetLocked(path))
        return false;
    char chunk[kChunkSize];
    size_t stored = 0;
    while (transfer_.HasRequest()) {
        size_t got = 0;
        if (transfer_.ReadBody(chunk, sizeof chunk, got) == CurlTransfer::Read::kError)
            return false;
        // `stored` always stays below `length`, leaving room for a terminator. With length 100,
        // stored 90 and got 10, the check 100 >= 100 returns 90 bytes as a success.
        if (stored + got >= length) { // the piece that would fill the buffer is not kept
            length = stored;
            return true;
        }
        std::memcpy(buffer + stored, chunk, got);
        stored += got;
        // Zero bytes read means the body has ended.
        if (got == 0) {
            length = stored;
            return true;
        }
    }
    // Reached when the transfer has no request left before the body ended.
    return false;
}

bool HttpGet::PostFile(std::string_view path, const std::string& localFile) {
    const std::string fileName = ToDeviceText(localFile);
    // The name goes inside a quoted multipart header: a quote or line break would rewrite it.
    if (fileName.find('"') != std::string::npos || HasLineBreakOrNul(fileName))
        return false;
    const int fd = ::open(localFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // At most kUploadLimit bytes are read. A file that long leaves no room for the multipart
    // framing, so the size check below refuses it.
    std::string content(kUploadLimit, '\0');
    size_t got = 0;
    while (got < content.size()) {
        const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        // EINTR is retried; end of file or any other error stops with what was read.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    content.resize(got);
    content.resize(std::strlen(content.c_str())); // the content is sent as text

    std::string body = std::string(kBoundary) +
                       "\r\nContent-Disposition: form-data; name=\"upfile\"; filename=\"" +
                       fileName + "\"\r\nContent-Type: text/plain\r\n\r\n" + content + "\r\n" +
                       kBoundary + "--\r\n";
    if (body.size() + 1 > kUploadLimit) // must fit the buffer with its terminator
        return false;

    // The lock is taken only after the file work, so reading the file does not hold up other
    // calls.
    std::lock_guard lock(opMutex_);
    std::vector<std::string> headers = {
        "Accept: */*",
        std::string("Content-Type: multipart/form-data; boundary=") + kBoundary,
    };
    return Post(Kind::kUpload, path, std::move(headers), std::move(body));
}

bool HttpGet::PostForm(std::string_view path, std::string_view extraHeaders,
                       std::string_view body) {
    std::lock_guard lock(opMutex_);
    std::vector<std::string> headers;
    bool hasContentType = false;
    size_t start = 0;
    // The headers are split on CRLF. Empty lines are skipped, and a last piece without CRLF is
    // kept.
    while (start < extraHeaders.size()) {
        size_t end = extraHeaders.find("\r\n", start);
        if (end == std::string_view::npos)
            end = extraHeaders.size();
        const std::string_view line = extraHeaders.substr(start, end - start);
        start = end + 2;
        if (line.empty())
            continue;
        if (HasLineBreakOrNul(line)) // a lone CR or LF would start a header of its own
            return false;
        hasContentType = hasContentType || StartsWithNoCase(line, "Content-Type:");
        headers.emplace_back(line);
    }
    if (!hasContentType)
        headers.push_back("Content-Type:"); // no type of our own invention
    return Post(Kind::kForm, path, std::move(headers), std::string(body));
}

bool HttpGet::Post(Kind kind, std::string_view path, std::vector<std::string> headers,
                   std::string body) {
    if (!transfer_.IsOpen()) {
        transfer_.Drop();
        transfer_.SetErrorText("not connected");
        return false;
    }
    CurlTransfer::Request request = MakeRequest(kind, path);
    request.method = "POST";
    request.body = std::move(body);
    bool digestSent = false;
    // Unlike a GET, a POST sends Basic whenever the mode is Basic and there is a user, accepted
    // before or not.
    const bool basicSent = auth_->mode == kAuthBasic && !user_.empty();
    if (basicSent)
        request.headers.push_back(BasicHeader(true));
    else if (auth_->mode == kAuthDigest && !AddDigestAnswer(request, "POST", path, digestSent))
        return false;
    request.headers.push_back("Expect:"); // the body goes out at once, as with any client
    for (std::string& h : headers)
        request.headers.push_back(std::move(h));
    return Exchange(request, "POST", path, basicSent, digestSent);
}

bool HttpGet::AddDigestAnswer(CurlTransfer::Request& request, std::string_view method,
                              std::string_view path, bool& added) {
    added = false;
    std::string line;
    if (auth_->digest.BuildAuthorization(line, user_, password_, method, path)) {
        request.headers.push_back(std::move(line));
        added = true;
        return true;
    }
    if (auth_->digest.Refusal().empty())
        return true; // out of bounds: it goes without and meets a new challenge
    // A refused challenge sends nothing and leaves its reason as the error text.
    transfer_.Drop();
    transfer_.SetErrorText(auth_->digest.Refusal());
    return false;
}

bool HttpGet::Resend(CurlTransfer::Request& request, std::string line) {
    // A body that does not end soon costs the connection, not the caller's time.
    transfer_.Drain(kDrainLimit, kDrainMs);
    // Any earlier Authorization line is removed, so the resent request carries exactly one.
    std::erase_if(request.headers,
                  [](const std::string& h) { return StartsWithNoCase(h, "Authorization:"); });
    request.headers.push_back(std::move(line));
    return transfer_.Begin(request);
}

bool HttpGet::Exchange(CurlTransfer::Request& request, std::string_view method,
                       std::string_view path, bool basicSent, bool digestSent) {
    if (!transfer_.Begin(request))
        return false;
    // This is the nonce of the header sent up front. A 401 with that same nonce and no stale flag
    // means the answer was rejected.
    std::string answeredNonce = digestSent ? auth_->digest.Nonce() : std::string();
    bool digestAnswered = false; // a challenge of this call has been answered
    bool digestMet = false;      // a Digest challenge came in this call: Basic is out
    bool staleRetried = false;
    for (;;) {
        // The loop runs only while the reply is a 401.
        if (transfer_.Status() != 401)
            break;
        const std::optional<AuthChallenge> challenge = DigestChallenge();
        if (challenge) {
            digestMet = true;
            // Stale is honoured once per call.
            const bool stale =
                EqualsNoCase(challenge->Param("stale").value_or(""), "true") && !staleRetried;
            const bool fresh = challenge->Param("nonce").value_or("") != answeredNonce;
            // Answered already and not stale: the credentials were refused.
            if ((digestAnswered && !stale) || (!fresh && !stale))
                break;
            std::string line;
            if (!auth_->digest.Take(*challenge) ||
                !auth_->digest.BuildAuthorization(line, user_, password_, method, path))
                break; // the 401 stands; CheckStatus tells why later requests fail
            SetModeLocked(kAuthDigest);
            staleRetried = staleRetried || (digestAnswered && stale);
            digestAnswered = true;
            answeredNonce = auth_->digest.Nonce();
            if (!Resend(request, std::move(line)))
                return false;
            continue;
        }
        // Reached only when no Digest challenge came.
        bool basicOffered = false;
        for (const std::string& value : transfer_.HeaderValues("WWW-Authenticate"))
            basicOffered = basicOffered || StartsWithNoCase(value, "Basic");
        // Reset first, so a 401 leaves it false.
        auth_->basicAccepted = false;
        // There is at most one Basic attempt per call, never after a Digest challenge in the call,
        // and never without a password.
        if (!basicOffered || basicSent || digestMet || password_.empty())
            break;
        basicSent = true;
        if (!Resend(request, BasicHeader(true)))
            return false;
        // The status now belongs to the resent request's reply.
        auth_->basicAccepted = transfer_.Status() != 401;
        if (auth_->basicAccepted)
            SetModeLocked(kAuthBasic);
    }
    return true;
}

bool HttpGet::QueryStatusCode(int& code) const {
    std::lock_guard lock(opMutex_);
    // Status 0 means no response line arrived.
    if (!transfer_.HasRequest() || transfer_.Status() == 0)
        return false;
    code = transfer_.Status();
    return true;
}

bool HttpGet::HeaderValue(std::string_view name, std::string& out) const {
    // This takes no lock: callers hold opMutex_.
    if (!transfer_.HasRequest())
        return false;
    const std::vector<std::string> values = transfer_.HeaderValues(name);
    // Only the first value is used; one longer than kHeaderValueLimit is refused, not cut.
    if (values.empty() || values.front().size() > kHeaderValueLimit)
        return false;
    out = values.front();
    return true;
}

bool HttpGet::QuerySetCookie(std::string& out) const {
    std::lock_guard lock(opMutex_);
    return HeaderValue("Set-Cookie", out);
}

bool HttpGet::QueryAuthenticateHeader(std::string& out) const {
    std::lock_guard lock(opMutex_);
    return HeaderValue("WWW-Authenticate", out);
}

int HttpGet::CheckStatus() {
    std::lock_guard lock(opMutex_);
    return CheckStatusLocked();
}

int HttpGet::CheckStatusLocked() {
    const int status = transfer_.HasRequest() ? transfer_.Status() : 0;
    // A 401 switches the mode to Digest when a Digest challenge is present and to Basic otherwise,
    // so the next request answers in that scheme.
    if (status == 401) {
        const std::optional<AuthChallenge> challenge = DigestChallenge();
        SetModeLocked(challenge ? kAuthDigest : kAuthBasic);
        if (challenge)
            auth_->digest.Take(*challenge);
    }
    return status;
}

std::optional<AuthChallenge> HttpGet::DigestChallenge() const {
    std::optional<AuthChallenge> first;
    for (const std::string& value : transfer_.HeaderValues("WWW-Authenticate")) {
        if (value.size() > DigestAuth::kChallengeLimit)
            continue; // read no further than that
        for (AuthChallenge& c : ParseAuthChallenges(value)) {
            if (!c.IsScheme("Digest"))
                continue;
            // The first answerable Digest challenge wins, even after an unanswerable one.
            if (DigestAuth::CanAnswer(c))
                return c;
            if (!first)
                first = std::move(c); // answered with a clear refusal when nothing better comes
        }
    }
    // When none is answerable, the first Digest one is returned, so that Take records its refusal.
    return first;
}

int HttpGet::ParseAuthScheme(std::string& header) {
    std::lock_guard lock(opMutex_);
    return ParseAuthSchemeLocked(header);
}

int HttpGet::ParseAuthSchemeLocked(std::string& header) {
    // The mode is Basic unless the scheme is Digest. The header is cut to the text after the first
    // space: "Digest realm=..." leaves "realm=...". Without a space, the header is unchanged.
    SetModeLocked(kAuthBasic);
    std::string scheme = header;
    if (const size_t space = header.find(' '); space != std::string::npos) {
        scheme = header.substr(0, space);
        header.erase(0, space + 1);
    }
    if (EqualsNoCase(scheme, "Digest"))
        SetModeLocked(kAuthDigest);
    return authMode_.load();
}

void HttpGet::SetAuthMode(int mode) {
    std::lock_guard lock(opMutex_);
    SetModeLocked(mode);
}

std::string HttpGet::StatusLine() const {
    std::lock_guard lock(opMutex_);
    // Empty before any request.
    return transfer_.HasRequest() ? transfer_.StatusLine() : std::string();
}

std::string HttpGet::ErrorText() const {
    std::lock_guard lock(opMutex_);
    return transfer_.ErrorText();
}

bool HttpGet::CertificateRefused() const {
    std::lock_guard lock(opMutex_);
    return transfer_.CertificateRefused();
}
