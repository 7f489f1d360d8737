/*
 * Runs one cpp-httplib server for an Endpoint and wraps each request in the device's fault rules.
 * The constructor sets up a plain or TLS server whose GET and POST handlers all lead to serve;
 * start listens on its own thread and stop ends it. serve converts the request and takes an
 * arrival fault before authentication. It then calls the endpoint's authenticate and handle, and
 * takes a reply fault only for handled requests. Finally it logs the entry and sends the reply,
 * either whole or through a content provider that drips, truncates or stalls it.
 */
#include "HttpHost.h"

#include "Snapshot.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace sim {

namespace {

// 10 MiB, used when an oversize fault gives no size.
constexpr long long kDefaultOversize = 10LL * 1024 * 1024;
constexpr long long kLateMs = 7000;          // past the wizard's 6 s recorder time-out
constexpr long long kForeverMs = 600 * 1000; // "until the simulator stops"

// Finds the accepted socket of this request by its address pair and shuts it down, so the
// client sees the connection close without any reply.
void killConnection(const httplib::Request& req) {
    // Scans this process's open descriptors under /proc, skipping 0..2, for an IPv4 socket whose
    // local and peer address and port equal the request's.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return;
    while (dirent* e = readdir(dir)) {
        int fd = std::atoi(e->d_name);
        if (fd <= 2)
            continue;
        sockaddr_in local{}, peer{};
        socklen_t ll = sizeof local, pl = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0 ||
            local.sin_family != AF_INET)
            continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0)
            continue;
        char lbuf[INET_ADDRSTRLEN], pbuf[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &local.sin_addr, lbuf, sizeof lbuf);
        inet_ntop(AF_INET, &peer.sin_addr, pbuf, sizeof pbuf);
        if (req.local_port == ntohs(local.sin_port) && req.remote_port == ntohs(peer.sin_port) &&
            req.local_addr == lbuf && req.remote_addr == pbuf) {
            ::shutdown(fd, SHUT_RDWR);
            break;
        }
    }
    closedir(dir);
}

const char* statusText(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

// Example: a 10-byte body padded to 200 gets three 62-byte filler lines (196 bytes) and four '#',
// making exactly 200. A size not above the body's length leaves the body unchanged.
std::string padTo(std::string body, long long size) {
    if (size <= (long long)body.size())
        return body;
    // Filler lines in the reply format, so a parser has plenty of entries to walk through.
    const std::string line = "pad=0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghij\r\n";
    body.reserve(size_t(size));
    while ((long long)body.size() + (long long)line.size() <= size)
        body += line;
    body.append(size_t(size - (long long)body.size()), '#');
    return body;
}

// Rewrites the first frame header (FF C0..CF but C4, C8, CC) to claim side x side pixels; the
// picture data stays what it was. Walks the segments by their lengths from the start marker.
void claimSide(std::string& jpeg, int side) {
    auto at = [&](size_t i) { return static_cast<unsigned char>(jpeg[i]); };
    // Starts after the two-byte start marker and stops at a non-marker byte or when the frame
    // header fields would not fit. Example: side 4000 writes 0x0F 0xA0 into both height and width.
    for (size_t i = 2; i + 9 < jpeg.size() && at(i) == 0xFF;) {
        const int marker = at(i + 1);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            for (size_t k : {i + 5, i + 7}) { // height, then width, big-endian
                jpeg[k] = static_cast<char>(side >> 8);
                jpeg[k + 1] = static_cast<char>(side & 0xFF);
            }
            return;
        }
        // Skips the segment: two marker bytes plus its big-endian length, which counts the length
        // field itself.
        i += 2 + (size_t(at(i + 2)) << 8 | at(i + 3));
    }
}

} // namespace

HttpHost::HttpHost(Sim& sim, Endpoint& endpoint, std::string address, int port, CertKey* tls)
    : sim_(sim), endpoint_(endpoint), address_(std::move(address)), port_(port),
      secure_(tls != nullptr) {
    if (tls) {
        X509* cert = tls->cert.get();
        EVP_PKEY* key = tls->key.get();
        // Hands the certificate and key to the TLS context; a failure here leaves is_valid false,
        // which start reports.
        server_ = std::make_unique<httplib::SSLServer>([cert, key](SSL_CTX& ctx) {
            return SSL_CTX_use_certificate(&ctx, cert) == 1 &&
                   SSL_CTX_use_PrivateKey(&ctx, key) == 1;
        });
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // Six worker threads, so at most six requests are served at once; a hung or stalled request
    // holds one of them.
    server_->new_task_queue = [] { return new httplib::ThreadPool(6); };
    server_->set_keep_alive_timeout(2);
    server_->set_read_timeout(10);
    server_->set_write_timeout(10);
    server_->set_payload_max_length(1024 * 1024);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        serve(req, &res);
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    // An exception escaping serve is answered with a plain 500.
    server_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            res.status = 500;
            res.set_content("500 Internal Server Error\r\n", "text/plain");
        });
}

// Stops and joins the listener thread before the server it uses is destroyed.
HttpHost::~HttpHost() { stop(); }

std::string HttpHost::describe() const {
    return std::string(secure_ ? "https://" : "http://") + address_ + ":" + std::to_string(port_);
}

bool HttpHost::start(std::string& error) {
    if (!server_->is_valid()) {
        error = "cannot set up " + describe() + " (TLS)";
        return false;
    }
    if (!server_->bind_to_port(address_, port_)) {
        error = "cannot listen on " + describe();
        return false;
    }
    // listen_after_bind blocks until stop, so it runs on its own thread.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return true;
}

void HttpHost::stop() {
    // Only a started host has a thread to end; the server's stop makes listen_after_bind return so
    // that join finishes.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

void HttpHost::serve(const httplib::Request& raw, void* resPtr) {
    auto& res = *static_cast<httplib::Response*>(resPtr);
    HttpRequest req;
    req.method = raw.method;
    req.target = raw.target;
    // Only the first '?' splits: "/a?x=1?y" gives path "/a" and raw query "x=1?y".
    size_t q = raw.target.find('?');
    req.path = raw.target.substr(0, q);
    req.rawQuery = q == std::string::npos ? "" : raw.target.substr(q + 1);
    req.query = parseQuery(req.rawQuery);
    req.body = raw.body;
    req.authorization = raw.get_header_value("Authorization");
    req.cookie = raw.get_header_value("Cookie");
    req.secure = secure_;
    req.remote = raw.remote_addr + ":" + std::to_string(raw.remote_port);

    LogEntry entry;
    entry.device = endpoint_.deviceId();
    entry.via = secure_ ? "https" : "http";
    entry.request = endpoint_.requestName(req);
    entry.target = req.method == "GET" ? req.target : req.method + " " + req.target;
    entry.agent = raw.get_header_value("User-Agent");

    // Arrival faults are taken before authentication, so every request counts for them, refused
    // ones included.
    auto fault = endpoint_.faults().take(entry.request, req.target, FaultPhase::Arrival);
    std::string kind = fault ? fault->kind : "";
    if (fault)
        entry.fault = kind;

    // Faults that act before the device looks at the request.
    if (kind == "delay" || kind == "late") {
        // Defaults are 1 s for delay and 7 s for late. When sleepUnlessStopping returns true, the
        // handler returns without filling the response.
        long long ms = fault->ms >= 0 ? fault->ms : (kind == "late" ? kLateMs : 1000);
        if (sim_.sleepUnlessStopping(ms))
            return;
    }
    if (kind == "drop" || kind == "hang") {
        // Logged before any wait, because after the cut nothing else is logged; hang waits ms, or
        // ten minutes by default, before the cut.
        entry.outcome = kind == "drop" ? "connection closed without reply" : "no reply";
        sim_.log(entry);
        if (kind == "hang")
            sim_.sleepUnlessStopping(fault->ms >= 0 ? fault->ms : kForeverMs);
        killConnection(raw);
        res.status = 500;
        return;
    }

    HttpReply reply;
    if (kind == "status") {
        // A 401 status fault carries a real challenge from the endpoint, Basic or Digest. Other
        // statuses get a generated body, e.g. 503 gives "503 Service Unavailable\r\n".
        if (fault->status == 401)
            reply = endpoint_.challenge(fault->challenge == "digest" ? AuthMode::Digest
                                                                     : AuthMode::Basic);
        else
            reply.status = fault->status;
        if (reply.body.empty())
            reply.body = std::to_string(fault->status) + " " +
                         statusText(fault->status) + "\r\n";
        entry.outcome = "status " + std::to_string(fault->status) + " (fault)";
    } else if (kind == "bad-request") {
        reply.status = 400;
        reply.body = "400 Bad Request\r\n";
        entry.outcome = "400 (fault)";
    } else {
        auto auth = endpoint_.authenticate(req);
        entry.auth = auth.how;
        if (!auth.ok) {
            reply = *auth.deny;
            entry.outcome = "401";
        } else {
            reply = endpoint_.handle(req, entry);
            // Reply faults are taken only after the endpoint handled an authorised request, so
            // refused requests do not count for them.
            fault = endpoint_.faults().take(entry.request, req.target, FaultPhase::Reply);
            kind = fault ? fault->kind : "";
            if (fault)
                entry.fault = kind;
        }
    }

    // Faults on the reply.
    if (kind == "body") {
        reply.body = fault->body;
    } else if (kind == "twice") {
        reply.body += reply.body;
    } else if (kind == "oversize") {
        reply.body = padTo(reply.body, fault->size >= 0 ? fault->size : kDefaultOversize);
    } else if (kind == "no-eoi") {
        // Removes a trailing FF D9, the JPEG end-of-image marker; a body not ending in it stays as
        // it is.
        if (reply.body.size() >= 2 && reply.body.compare(reply.body.size() - 2, 2, "\xFF\xD9") == 0)
            reply.body.resize(reply.body.size() - 2);
    } else if (kind == "claim") {
        claimSide(reply.body, static_cast<int>(fault->size));
    } else if (kind == "thumbnail") {
        // Prepends a small snapshot JPEG, so the body holds one whole picture followed by the real
        // one.
        reply.body = makeSnapshotJpeg(64, 36, 50, sim_.elapsedMs(), "") + reply.body;
    }
    if (entry.outcome.empty())
        entry.outcome = std::to_string(reply.status);
    // Logged before sending, so a reply that is later cut or stalled is still recorded.
    sim_.log(entry);

    res.status = reply.status;
    for (const auto& [k, v] : reply.headers)
        res.set_header(k, v);
    if (kind == "drip") {
        // One byte every `ms` (default a second), from the first: every byte is fresh, so a
        // client that only waits for silence waits as long as the body lasts.
        auto body =
            std::make_shared<std::string>(reply.body.empty() ? std::string(100, 'x') : reply.body);
        const long long everyMs = fault->ms < 0 ? 1000 : fault->ms;
        Sim* s = &sim_;
        res.set_content_provider(
            body->size(), reply.contentType,
            [body, everyMs, s](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0 && s->sleepUnlessStopping(everyMs))
                    return false;
                return sink.write(body->data() + offset, 1);
            });
        return;
    }
    if (kind == "truncate" || kind == "stall") {
        // Announce the whole length, send part of it, then cut (truncate) or wait (stall).
        auto body = std::make_shared<std::string>(reply.body.empty() ? std::string(100, 'x')
                                                                      : reply.body);
        // Example: a 1000-byte body sends 500 bytes; truncate then ends the stream, while stall
        // waits ms and sends the other 500. A stall without ms waits up to ten minutes and then
        // ends the stream too.
        size_t first = std::max<size_t>(1, body->size() / 2);
        bool truncate = kind == "truncate";
        bool forever = !truncate && fault->ms < 0;
        long long stallMs = forever ? kForeverMs : fault->ms;
        Sim* s = &sim_;
        res.set_content_provider(
            body->size(), reply.contentType,
            [body, first, truncate, forever, stallMs, s](size_t offset, size_t,
                                                         httplib::DataSink& sink) {
                if (offset < first)
                    return sink.write(body->data() + offset, first - offset);
                if (truncate)
                    return false;
                if (offset == first && (s->sleepUnlessStopping(stallMs) || forever))
                    return false;
                return sink.write(body->data() + offset, body->size() - offset);
            });
        return;
    }
    res.set_content(reply.body, reply.contentType);
}

} // namespace sim
