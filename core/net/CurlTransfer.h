// One HTTP exchange at a time over one libcurl easy handle driven by its own multi handle, so
// that a request returns as soon as its status and headers are in and the body is then read as
// it arrives. Connections are kept alive between requests of the same object.
//
// Threads: everything except Cancel is called from one thread at a time (the owner). Cancel may
// be called from any thread at any moment: the blocked call (or the next one) then fails within
// about 50 ms, also during a host-name lookup (libcurl's threaded resolver; its thread is not
// waited for and ends by itself when the system's lookup returns). ClearCancel re-arms the
// object.
//
// Time-outs: the connect time-out bounds TCP connect plus TLS handshake; the receive time-out
// bounds each wait for the next bytes from the peer. 0 means the library default for connect and
// no limit for receiving (the caller's cancel still ends the wait).
// Neither bounds a whole exchange: a peer that sends a byte now and then keeps it alive. Whole
// exchanges are bounded by the caller's Deadline (core/platform), whose stop cancels.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "core/net/CurlLibrary.h"

class CurlTransfer {
public:
    // How much of a server certificate is checked.
    enum class Tls {
        kAcceptAny,     // self-signed, expired, wrong name: all accepted
        kTrustedChain,  // chain must lead to a trusted root; name and dates are not checked
        kStrict,        // chain, name and dates
    };

    struct Request {
        std::string method = "GET"; // "GET" or "POST"
        std::string url;
        std::vector<std::string> headers; // "Name: value" lines; "Name:" removes a default
        std::string body;                 // POST only
        Tls tls = Tls::kStrict;
        uint32_t connectTimeoutMs = 0;
        uint32_t receiveTimeoutMs = 0;
        std::string caFile; // trust store overrides; empty: the system's
        std::string caDir;
        bool direct = false; // never through a proxy, whatever the environment says
    };

    enum class Read { kData, kEnd, kError };

    CurlTransfer();
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Creates the handles; nothing goes on the wire yet. False when libcurl cannot make them.
    bool Open();
    // Drops the request and every handle (and with them the kept-alive connection).
    void Release();
    bool IsOpen() const { return easy_ != nullptr; }

    // Drops the previous request, sends this one and waits for its final header block. False
    // when the exchange failed before that (no request remains; ErrorText says why).
    bool Begin(const Request& request);
    // Waits until body bytes are available and copies at most `capacity` of them. kEnd once
    // the whole body has been read; kError when the transfer broke, timed out or was cancelled.
    Read ReadBody(char* buffer, size_t capacity, size_t& count);
    // Reads and discards the rest of the body so the connection can serve the next request:
    // at most `limit` bytes for at most `ms` milliseconds. False when the body did not end
    // within them (or broke off): then the request is dropped, and its connection with it.
    bool Drain(size_t limit, uint32_t ms);
    // Abandons the current request (its connection is closed if the body was not finished).
    void Drop();
    bool HasRequest() const { return active_; }

    int Status() const { return status_; }
    const std::string& StatusLine() const { return statusLine_; }
    // Values of every header named `name` (case-insensitive), in arrival order.
    std::vector<std::string> HeaderValues(std::string_view name) const;

    void Cancel();
    void ClearCancel() { cancelled_.store(false, std::memory_order_release); }
    const std::string& ErrorText() const { return error_; }
    // The last exchange failed because the server's certificate did not pass its checks.
    bool CertificateRefused() const { return certificateRefused_; }
    void SetErrorText(std::string why) { error_ = std::move(why); }

private:
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    void Configure(const Request& request);
    void CollectDone();
    void Detach();
    // Runs the transfer until `ready` holds, it finishes, it is cancelled or it stalls.
    template <typename Ready> bool Pump(Ready ready);
    void Fail(std::string why);
    size_t Pending() const { return pending_.size() - pendingAt_; }

    CURLM* multi_ = nullptr;
    const CurlLibrary* api_ = nullptr; // set by the first Open
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    std::mutex wakeMutex_; // guards multi_ against Cancel from another thread
    std::atomic<bool> cancelled_{false};

    // State of the current request.
    bool active_ = false;   // a request exists (it may have failed)
    bool attached_ = false; // the easy handle is in the multi handle
    bool connected_ = false;
    bool finished_ = false; // libcurl reported the transfer done
    bool headersDone_ = false;
    bool failed_ = false;
    bool paused_ = false;
    int status_ = 0;
    std::string statusLine_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::string pending_; // body bytes received and not yet read
    size_t pendingAt_ = 0;
    uint64_t progress_ = 0; // bumped by every sign of life from the peer
    uint64_t uploaded_ = 0;
    uint32_t receiveTimeoutMs_ = 0;
    std::string body_; // kept alive while libcurl sends it
    char errorBuffer_[256] = {};
    std::string error_;
    bool certificateRefused_ = false;
};
