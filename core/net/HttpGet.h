// The HTTP client for recorders, cameras and the cloud service: one target (host, port,
// credentials) per Connect, one request at a time, kept-alive connection, no cache, no cookie
// handling, user agent "DeziZIZ/1.0".
//
// Authentication belongs to its target: every scheme/host/port/user this client has talked to
// keeps its own state (mode, Digest challenge, nonce count), so asking a camera can never
// disturb what the recorder expects, and the cloud's requests carry nothing of either.
// Mode, per target: 0 Basic (initial), 1 Digest, 2 none.
//  - Mode 0 GET: a user with an empty password gets a hand-built "Authorization: Basic" of
//    "user:"; with a password nothing is sent up front. Once a Basic answer has been accepted,
//    later GETs to the same target send it up front.
//  - Mode 1: every request carries the Digest answer to the target's last challenge.
//  - Form posts and uploads in mode 0 carry Basic "user:password" when there is a user.
// This is the one place a challenge is answered. A 401 with a Digest challenge this request
// has not answered yet is answered once, at once, within the same call (and once more when the
// answer meets stale=true); the target is in mode 1 from then on. A Basic challenge is answered
// once with the connection's password, but never after a Digest challenge in the same call:
// where both are offered Digest wins. A 401 whose challenge was already answered stands: the
// credentials were refused. Only a 401 is re-sent, so a request that changes the device is
// never acted on twice. Every WWW-Authenticate value of up to DigestAuth::kChallengeLimit bytes
// is read; of several Digest challenges the first one that can be answered is taken. A challenge
// that cannot be answered (another algorithm, a qop without "auth") sends nothing more: later
// requests fail at once and ErrorText says why. The body of a 401 that is answered is read for
// at most kDrainLimit bytes and kDrainMs; past that the connection is dropped instead.
//
// Proxies: requests to devices (GETs) never use a proxy, whatever the environment says: they
// carry device passwords on the local network. Form posts and uploads (the cloud) follow the
// environment's proxy settings, with the certificate still checked end to end.
//
// Certificates: GETs accept any server certificate (recorders use self-signed ones); form posts
// (they carry account passwords to the cloud) and uploads check chain, name and dates. The
// trust store is the system's unless SSL_CERT_FILE / SSL_CERT_DIR name another (read at Connect).
//
// Threads: one thread at a time drives an object. Close may be called from any other thread at
// any time: a call blocked in the network then fails within about 50 ms, and later calls fail
// until the next Connect. Failures are false / 0, never exceptions; ErrorText tells why.
#pragma once

#include "core/net/CurlTransfer.h"
#include "core/net/DigestAuth.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class HttpGet {
public:
    enum AuthMode { kAuthBasic = 0, kAuthDigest = 1, kAuthNone = 2 };

    static constexpr size_t kChunkSize = 8200;       // largest piece Get reads at once
    static constexpr size_t kUploadLimit = 64000;    // file bytes read and body size of PostFile
    static constexpr size_t kHeaderValueLimit = 127; // longest header value a Query returns
    static constexpr const char* kBoundary = "-----------------------------7db8c2d40636";
    static constexpr size_t kDrainLimit = 64 * 1024; // of a 401's body before it is answered
    static constexpr uint32_t kDrainMs = 2000;

    // The random source draws the Digest client nonce (null: the system's; see DigestAuth).
    explicit HttpGet(RandomSource* random = nullptr);
    virtual ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    // Sets the target: HTTPS when `secure` > 0; port 443 or 80, or `port` when it is not 0.
    // `timeoutMs` bounds connecting (0: library default) and each wait for data (0: no limit).
    // Drops any earlier connection. Nothing is sent yet. False only when no handle could be made.
    bool Connect(std::string_view host, std::string_view user, std::string_view password,
                 uint32_t timeoutMs, int secure, int port);

    // Sends GET `path` (the request target with its query, sent unchanged) and waits for the
    // status. True unless sending failed or the status is 401 or 409; after a 401/409 the
    // response body can still be read.
    bool SendGet(std::string_view path);
    // Waits for body bytes and copies at most `capacity` of them. True with count 0 at the end
    // of the body; false when there is no request or the body could not be read to its end.
    bool ReadAvailable(char* buffer, size_t capacity, size_t& count);
    // SendGet, then reads the body in pieces of at most kChunkSize into `buffer`. `length` is
    // the capacity on entry and the bytes stored on return. When a piece would fill the
    // capacity, reading stops before it (so one byte always stays free) and the call succeeds.
    // False (length unchanged) when SendGet fails or the body breaks off.
    bool Get(std::string_view path, char* buffer, size_t& length);

    // Uploads the first kUploadLimit bytes of `localFile` (up to its first NUL byte) as the
    // multipart field "upfile"; the whole local path is the file name sent. True when the
    // request was sent (the status is not examined).
    bool PostFile(std::string_view path, const std::string& localFile);
    // POSTs `body` (UTF-8) with the caller's header lines ("\r\n"-separated). True when sent.
    bool PostForm(std::string_view path, std::string_view extraHeaders, std::string_view body);

    // Drops request and connection. Safe from any thread (see above). Always true.
    bool Close();

    bool QueryStatusCode(int& code) const;
    // First Set-Cookie / WWW-Authenticate value of the response; false when there is none or
    // it is longer than kHeaderValueLimit (out then stays as it was).
    bool QuerySetCookie(std::string& out) const;
    bool QueryAuthenticateHeader(std::string& out) const;
    // Status of the last response (0 when unknown); on 401 takes the challenge as above.
    int CheckStatus();
    // Mode 0, or 1 when the scheme before the first blank is "Digest" (any letter case);
    // `header` keeps the text after that blank. The new mode is stored (for the current
    // target) and returned.
    int ParseAuthScheme(std::string& header);
    void SetAuthMode(int mode); // of the current target
    int AuthMode() const { return authMode_.load(); } // the current target's; any thread

    int Port() const { return port_; }
    bool Secure() const { return secure_; }
    const std::string& Host() const { return host_; }
    // "HTTP/1.1 200 OK" of the last response, empty when none.
    std::string StatusLine() const;
    // Why the last operation failed, for messages.
    std::string ErrorText() const;
    // The last request failed on the server's certificate (chain, name or dates).
    bool CertificateRefused() const;
    const DigestAuth& Digest() const { return auth_->digest; } // the current target's
    // Forgets the connection's credentials (overwritten, not just dropped).
    void ForgetCredentials();

private:
    enum class Kind { kGet, kForm, kUpload };
    CurlTransfer::Request MakeRequest(Kind kind, std::string_view path) const;
    bool HeaderValue(std::string_view name, std::string& out) const;
    // The Digest challenge of the response to answer, if it carries one (see above).
    std::optional<AuthChallenge> DigestChallenge() const;
    // Adds the Digest answer for `method` and `path` to `request`; false (nothing sent, the
    // reason in ErrorText) when the current challenge is refused. `added` tells whether a
    // header went in (the bounds may leave it out).
    bool AddDigestAnswer(CurlTransfer::Request& request, std::string_view method,
                         std::string_view path, bool& added);
    // Sends the request and answers a challenge it meets, as described above.
    bool Exchange(CurlTransfer::Request& request, std::string_view method,
                  std::string_view path, bool basicSent, bool digestSent);
    // Swaps the Authorization line of `request` for `line` and sends it again, after reading
    // what is bounded of the 401's body.
    bool Resend(CurlTransfer::Request& request, std::string line);
    int CheckStatusLocked();
    int ParseAuthSchemeLocked(std::string& header);
    bool SendGetLocked(std::string_view path);
    bool Post(Kind kind, std::string_view path, std::vector<std::string> headers,
              std::string body);
    std::string BasicHeader(bool withPassword) const;
    void CloseLocked();

    mutable std::mutex opMutex_; // held by every operation; Close from another thread waits
    CurlTransfer transfer_;

    std::string host_;
    std::string user_;
    std::string password_;
    int port_ = 0;
    uint32_t timeoutMs_ = 0;
    bool secure_ = false;
    struct TargetAuth {
        explicit TargetAuth(RandomSource* random) : digest(random) {}
        int mode = kAuthBasic;
        bool basicAccepted = false; // a Basic answer worked here: send it up front
        DigestAuth digest;
    };
    void SelectTarget();
    void SetModeLocked(int mode);

    RandomSource* random_;
    std::map<std::string, std::unique_ptr<TargetAuth>> targets_; // by scheme/host/port/user
    TargetAuth* auth_;                      // the current target's; never null
    std::atomic<int> authMode_{kAuthBasic}; // auth_->mode, readable from any thread
    std::string caFile_;
    std::string caDir_;
};
