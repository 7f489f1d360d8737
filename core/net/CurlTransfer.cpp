/*
 * Drives one HTTP exchange at a time on an easy handle attached to its own multi handle. Open
 * creates the handles, Begin configures the request and pumps until the final header block,
 * ReadBody pumps until body bytes are buffered, and Drain discards what is left. The libcurl
 * callbacks OnHeader, OnBody and OnProgress fill the status and headers, a bounded pending-body
 * buffer and a progress counter. Pump loops over multi_perform and a 50 ms poll, failing on cancel
 * or when progress stalls past the receive time-out. Cancel, the only cross-thread call, sets an
 * atomic flag and wakes the poll under wakeMutex_.
 */
#include "core/net/CurlTransfer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <mutex>

namespace {
// Unread body bytes kept before the transfer is paused; the reader resumes it below half.
constexpr size_t kPendingLimit = 512 * 1024;
// Longest a wait goes without looking at the cancel flag, even if a wake-up were missed.
constexpr int kPollSliceMs = 50;

// Trusted chain required, dates not checked. The flag goes on this connection's context (not
// the shared certificate store), so stricter requests on other connections keep their checks.
CURLcode IgnoreCertificateDates(CURL*, void* sslContext, void* library) {
    // Installed only when the OpenSSL hooks were resolved (see Configure); `library` is the api_
    // pointer passed as CURLOPT_SSL_CTX_DATA.
    const auto* api = static_cast<const CurlLibrary*>(library);
    X509_VERIFY_PARAM* param = api->ssl_ctx_get0_param(static_cast<SSL_CTX*>(sslContext));
    api->x509_verify_param_set_flags(param, X509_V_FLAG_NO_CHECK_TIME);
    return CURLE_OK;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The size is compared first, and the cast to unsigned char keeps tolower defined for bytes
    // above 127; for example, "Set-Cookie" matches "set-cookie".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// For example, "Host: x \r\n" becomes "Host: x".
std::string_view TrimLineEnd(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' ||
                          s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}
} // namespace

// libcurl (and with it the TLS library) is set up on the first connection, not when a client
// object is made: the page host owns clients from the start, and the start-up needs none.
CurlTransfer::CurlTransfer() = default;

CurlTransfer::~CurlTransfer() { Release(); }

bool CurlTransfer::Open() {
    // Reopening first frees any earlier handles, and with them the kept-alive connection.
    Release();
    const CurlLibrary* api = CurlLibrary::Get(&error_);
    if (!api)
        return false;
    CURLM* multi = api->multi_init();
    CURL* easy = api->easy_init();
    // Whichever handle was created is freed, so a half-made pair never outlives the failure.
    if (!multi || !easy) {
        if (easy)
            api->easy_cleanup(easy);
        if (multi)
            api->multi_cleanup(multi);
        error_ = "the HTTP library could not be initialised";
        return false;
    }
    std::lock_guard lock(wakeMutex_); // Cancel reads the handles and the library under it
    api_ = api;
    multi_ = multi;
    easy_ = easy;
    return true;
}

void CurlTransfer::Release() {
    // Drop runs first so the easy handle leaves the multi handle before either is cleaned up.
    Drop();
    std::lock_guard lock(wakeMutex_);
    if (easy_)
        api_->easy_cleanup(easy_);
    if (multi_)
        api_->multi_cleanup(multi_);
    easy_ = nullptr;
    multi_ = nullptr;
    if (headerList_)
        api_->slist_free_all(headerList_);
    headerList_ = nullptr;
}

void CurlTransfer::Cancel() {
    // The flag is set before the wake-up so that the woken Pump sees it at the top of its loop. It
    // stays set until ClearCancel, so every later call fails too.
    cancelled_.store(true, std::memory_order_release);
    std::lock_guard lock(wakeMutex_);
    if (multi_)
        api_->multi_wakeup(multi_);
}

void CurlTransfer::Detach() {
    if (attached_)
        api_->multi_remove_handle(multi_, easy_);
    attached_ = false;
}

void CurlTransfer::Drop() {
    Detach();
    // error_ and certificateRefused_ are deliberately left as they are, so a reason stays readable
    // after the request is dropped.
    active_ = finished_ = headersDone_ = failed_ = paused_ = connected_ = false;
    uploaded_ = 0;
    status_ = 0;
    statusLine_.clear();
    headers_.clear();
    pending_.clear();
    pendingAt_ = 0;
    body_.clear();
}

// Setting finished_ together with failed_ makes Pump and ReadBody stop and report an error instead
// of waiting.
void CurlTransfer::Fail(std::string why) {
    Detach();
    failed_ = finished_ = true;
    error_ = std::move(why);
}

void CurlTransfer::Configure(const Request& request) {
    // The reset clears every option from the previous request, so none of them leaks into this
    // one.
    api_->easy_reset(easy_);
    // Cleared so that CollectDone's check of errorBuffer_[0] reflects only this exchange.
    errorBuffer_[0] = '\0';
    api_->easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    api_->easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
    // The target must reach the device as given: no "/../" squashing.
    api_->easy_setopt(easy_, CURLOPT_PATH_AS_IS, 1L);
    // URLs with any other scheme are refused by libcurl.
    api_->easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    api_->easy_setopt(easy_, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    api_->easy_setopt(easy_, CURLOPT_USERAGENT, "DeziZIZ/1.0");
    api_->easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // A cancel during a host-name lookup must not wait for the resolver thread (seconds against
    // a silent DNS server): it is left to finish on its own and frees what it holds itself.
    api_->easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
    api_->easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // "*" tells libcurl to bypass proxies for every host.
    if (request.direct)
        api_->easy_setopt(easy_, CURLOPT_NOPROXY, "*");
    // A value of 0 leaves libcurl's own connect default in place.
    if (request.connectTimeoutMs > 0)
        api_->easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    // The receive time-out is not passed to libcurl; Pump enforces it through progress_.
    receiveTimeoutMs_ = request.receiveTimeoutMs;

    api_->easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    api_->easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    api_->easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    api_->easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    api_->easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
    api_->easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    // The progress callback is only called with NOPROGRESS off; it is what delivers cancel and
    // upload progress.
    api_->easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);

    switch (request.tls) {
    case Tls::kAcceptAny:
        api_->easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 0L);
        api_->easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 0L);
        break;
    case Tls::kTrustedChain:
        api_->easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
        api_->easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 0L);
        // Without the OpenSSL hooks, kTrustedChain still checks the chain but also checks dates.
        if (api_->ssl_ctx_get0_param) {
            api_->easy_setopt(easy_, CURLOPT_SSL_CTX_FUNCTION, &IgnoreCertificateDates);
            api_->easy_setopt(easy_, CURLOPT_SSL_CTX_DATA, api_);
        }
        break;
    case Tls::kStrict:
        api_->easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
        api_->easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
        break;
    }
    if (!request.caFile.empty())
        api_->easy_setopt(easy_, CURLOPT_CAINFO, request.caFile.c_str());
    if (!request.caDir.empty())
        api_->easy_setopt(easy_, CURLOPT_CAPATH, request.caDir.c_str());

    // The old list is freed only after easy_reset has removed libcurl's reference to it. No header
    // lines leave the list null, which means no custom headers.
    if (headerList_)
        api_->slist_free_all(headerList_);
    headerList_ = nullptr;
    for (const std::string& line : request.headers)
        headerList_ = api_->slist_append(headerList_, line.c_str());
    api_->easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);

    // Any method other than exactly "POST" is sent as GET.
    if (request.method == "POST") {
        // POSTFIELDS keeps only a pointer, so the body is copied into a member that outlives the
        // transfer. The explicit size lets bodies containing NUL bytes, or empty ones, be sent
        // exactly.
        body_ = request.body;
        api_->easy_setopt(easy_, CURLOPT_POST, 1L);
        api_->easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.data());
        api_->easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body_.size()));
    } else {
        api_->easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    }
}

bool CurlTransfer::Begin(const Request& request) {
    Drop();
    if (!easy_) {
        error_ = "not connected";
        return false;
    }
    Configure(request);
    if (api_->multi_add_handle(multi_, easy_) != CURLM_OK) {
        error_ = "the request could not be started";
        return false;
    }
    attached_ = active_ = true;
    error_.clear();
    certificateRefused_ = false;
    // A transfer that ends before a final (status 200 or above) header block counts as failure;
    // the request is then dropped, so HasRequest is false.
    if (!Pump([this] { return headersDone_; }) || !headersDone_) {
        if (error_.empty())
            error_ = "the connection closed without a response";
        const std::string why = error_;
        Drop();
        error_ = why;
        return false;
    }
    return true;
}

void CurlTransfer::CollectDone() {
    int left = 0;
    // All queued messages are consumed; any that do not concern this easy handle are skipped.
    while (CURLMsg* msg = api_->multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE || msg->easy_handle != easy_)
            continue;
        finished_ = true;
        if (msg->data.result != CURLE_OK) {
            failed_ = true;
            // libcurl's error buffer is preferred because it is more specific; easy_strerror is
            // the fallback when it is empty.
            error_ = errorBuffer_[0] ? errorBuffer_ : api_->easy_strerror(msg->data.result);
            certificateRefused_ = msg->data.result == CURLE_PEER_FAILED_VERIFICATION;
            if (certificateRefused_)
                error_ = "the server's certificate was refused: " + error_;
        }
    }
}

template <typename Ready> bool CurlTransfer::Pump(Ready ready) {
    using Clock = std::chrono::steady_clock;
    // The stall clock restarts whenever progress_ changes, so the receive time-out measures
    // silence, not total time.
    auto lastSign = Clock::now();
    uint64_t seen = progress_;
    for (;;) {
        // Checked on every pass, so a cancel takes effect within one poll slice.
        if (cancelled_.load(std::memory_order_acquire)) {
            Fail("cancelled");
            return false;
        }
        // A transfer already finished in an earlier Pump returns at once without another perform.
        if (finished_)
            return true; // the caller looks at what arrived and how it ended
        int running = 0;
        const CURLMcode rc = api_->multi_perform(multi_, &running);
        if (rc != CURLM_OK) {
            Fail(api_->multi_strerror(rc));
            return false;
        }
        CollectDone();
        // Returning true on finish does not mean success; callers inspect failed_, headersDone_ or
        // the buffer.
        if (ready() || finished_)
            return true;

        // A nonzero pre-transfer time means connect and TLS are done. Counting that as progress
        // restarts the stall clock. With a 2000 ms receive time-out and a 1500 ms connect, the
        // peer then has a full 2000 ms from connection to answer.
        if (!connected_) { // the connection is up: the wait for the peer's answer starts now
            curl_off_t pretransfer = 0;
            api_->easy_getinfo(easy_, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
            if (pretransfer > 0) {
                connected_ = true;
                ++progress_;
            }
        }
        const auto now = Clock::now();
        if (progress_ != seen) {
            seen = progress_;
            lastSign = now;
        } else if (receiveTimeoutMs_ > 0 &&
                   now - lastSign > std::chrono::milliseconds(receiveTimeoutMs_)) {
            Fail("no answer from the device within " + std::to_string(receiveTimeoutMs_) + " ms");
            return false;
        }
        // Sleeps until socket activity, a multi_wakeup from Cancel, or 50 ms at most.
        api_->multi_poll(multi_, nullptr, 0, kPollSliceMs, nullptr);
    }
}

CurlTransfer::Read CurlTransfer::ReadBody(char* buffer, size_t capacity, size_t& count) {
    // Zeroed first so every error return also reports no bytes.
    count = 0;
    if (!active_)
        return Read::kError;
    if (cancelled_.load(std::memory_order_acquire)) {
        Fail("cancelled");
        return Read::kError;
    }
    // Pumps only when nothing is buffered and the transfer is still running, and stops as soon as
    // one byte arrives.
    if (Pending() == 0 && !finished_ && !Pump([this] { return Pending() > 0; }))
        return Read::kError;
    if (Pending() > 0) {
        // For example, with 10000 bytes pending and capacity 8192, 8192 are copied and 1808
        // remain.
        count = std::min(capacity, Pending());
        std::memcpy(buffer, pending_.data() + pendingAt_, count);
        pendingAt_ += count;
        if (pendingAt_ == pending_.size()) {
            pending_.clear();
            pendingAt_ = 0;
        } else if (pendingAt_ > kPendingLimit / 2) {
            pending_.erase(0, pendingAt_);
            pendingAt_ = 0;
        }
        // Resumes only below 256 KiB pending, half the pause limit, so a reader hovering near the
        // limit does not toggle pause on every read.
        if (paused_ && Pending() < kPendingLimit / 2 && attached_) {
            paused_ = false;
            api_->easy_pause(easy_, CURLPAUSE_CONT);
        }
        return Read::kData;
    }
    // With nothing buffered, the transfer has finished: kEnd, unless it failed.
    return failed_ ? Read::kError : Read::kEnd;
}

bool CurlTransfer::Drain(size_t limit, uint32_t ms) {
    // An endless or dripping body must not hold the caller: the receive time-out alone would
    // be reset by every byte.
    const uint32_t keptTimeout = receiveTimeoutMs_;
    // For example, a kept time-out of 30000 with ms 500 gives 500, and a kept time-out of 0 gives
    // 500.
    receiveTimeoutMs_ = keptTimeout > 0 ? std::min(keptTimeout, ms) : ms;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    char scratch[8192];
    size_t total = 0;
    bool ended = false;
    for (;;) {
        size_t n = 0;
        const Read read = ReadBody(scratch, sizeof scratch, n);
        total += n;
        if (read == Read::kEnd) {
            ended = true;
            break;
        }
        // The limit is checked after adding, so total may pass `limit` by up to one 8192-byte
        // read.
        if (read == Read::kError || total > limit || std::chrono::steady_clock::now() > deadline)
            break;
    }
    receiveTimeoutMs_ = keptTimeout;
    // An unfinished body is dropped along with the request, so the next Begin starts clean.
    if (!ended)
        Drop();
    return ended;
}

std::vector<std::string> CurlTransfer::HeaderValues(std::string_view name) const {
    std::vector<std::string> values;
    // Repeated headers are all returned, in the order they arrived.
    for (const auto& [n, v] : headers_)
        if (EqualsNoCase(n, name))
            values.push_back(v);
    return values;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* userdata) {
    auto* self = static_cast<CurlTransfer*>(userdata);
    const size_t n = size * count;
    // Every header line counts as a sign of life for the stall clock.
    ++self->progress_;
    if (self->headersDone_)
        return n; // trailers after a chunked body: not part of the response's headers
    const std::string_view raw(data, n);
    const std::string_view line = TrimLineEnd(raw);

    // A new status line discards the earlier block, so after an interim 100 response only the
    // final block's headers remain.
    if (line.substr(0, 5) == "HTTP/") { // a new response block (1xx ones come first)
        self->headers_.clear();
        self->statusLine_ = std::string(line);
        self->status_ = 0;
        const size_t space = line.find(' ');
        // The three characters after the first space are read as digits, stopping at a non-digit.
        // "HTTP/1.1 204 No Content" gives 204; "HTTP/1.1 2x" gives 2, which is below 100, so the
        // status becomes 0.
        if (space != std::string_view::npos && line.size() >= space + 4) {
            int code = 0;
            for (size_t i = space + 1; i < space + 4 && line[i] >= '0' && line[i] <= '9'; ++i)
                code = code * 10 + (line[i] - '0');
            self->status_ = code >= 100 ? code : 0;
        }
    } else if (line.empty() && (raw.empty() || raw[0] == '\r' || raw[0] == '\n')) {
        if (self->status_ >= 200)
            self->headersDone_ = true;
    } else if ((raw[0] == ' ' || raw[0] == '\t') && !self->headers_.empty()) {
        std::string_view folded = line;
        while (!folded.empty() && (folded.front() == ' ' || folded.front() == '\t'))
            folded.remove_prefix(1);
        self->headers_.back().second += ' ';
        self->headers_.back().second += folded;
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        self->headers_.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return n;
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* userdata) {
    auto* self = static_cast<CurlTransfer*>(userdata);
    const size_t n = size * count;
    ++self->progress_;
    // Keep memory bounded when the reader is slower than the peer (a large or endless body):
    // libcurl holds this piece and hands it over again after the reader resumes the transfer.
    if (self->Pending() > 0 && self->Pending() + n > kPendingLimit) {
        self->paused_ = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    self->pending_.append(data, n);
    return n;
}

int CurlTransfer::OnProgress(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
    auto* self = static_cast<CurlTransfer*>(userdata);
    // Only a changed upload count bumps progress_, so a slow POST upload keeps the stall clock
    // from firing.
    if (ulnow > 0 && uint64_t(ulnow) != self->uploaded_) {
        self->uploaded_ = uint64_t(ulnow);
        ++self->progress_;
    }
    // A nonzero return makes libcurl abort the transfer, which lets a cancel interrupt it even
    // within multi_perform.
    return self->cancelled_.load(std::memory_order_acquire) ? 1 : 0;
}
