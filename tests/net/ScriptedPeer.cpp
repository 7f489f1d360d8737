/*
 * Runs a loopback HTTP or HTTPS server: the constructor binds a port the kernel chooses and starts
 * an accept thread, and each connection accepted before a stop gets its own thread running Serve.
 * Serve splits the byte stream into requests by the blank line and Content-Length, records each
 * one under the mutex, and passes it with a PeerConnection to the handler current at that moment.
 * Stopping uses the atomic flag, a wake-pipe byte that is never read, so every later poll on the
 * pipe fires, and shutdown() on open sockets, before all threads are joined.
 */
#include "ScriptedPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cctype>
#include <cstring>

namespace {
// Lengths must match, then each byte is compared through tolower on its unsigned value, since
// tolower is undefined for negative char values.
bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

// Starts after the first CRLF so the request line is skipped, then walks line by line; for "Host:
// x" both spaces after the colon are skipped and "x" is returned. The loop ends once no bytes
// follow a line break, which happens at the CRLF that closes head.
std::string PeerRequest::Header(const std::string& name) const {
    size_t at = head.find("\r\n");
    while (at != std::string::npos && at + 2 < head.size()) {
        const size_t end = head.find("\r\n", at + 2);
        const std::string line = head.substr(at + 2, end - at - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && SameNoCase(line.substr(0, colon), name)) {
            size_t v = colon + 1;
            while (v < line.size() && line[v] == ' ')
                ++v;
            return line.substr(v);
        }
        at = end;
    }
    return {};
}

// Unlike Header, this matches exact letter case and needs the colon right after the name, so
// "host:" is not found when asked for "Host".
bool PeerRequest::HasHeader(const std::string& name) const {
    return head.find("\r\n" + name + ":") != std::string::npos;
}

// Loops because SSL_write and send may take only part of the bytes; any return of zero or less
// ends with false. MSG_NOSIGNAL keeps a closed plain socket from raising SIGPIPE.
bool PeerConnection::Send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const int n = ssl_ ? SSL_write(ssl_, bytes.data() + sent, int(bytes.size() - sent))
                           : int(::send(fd_, bytes.data() + sent, bytes.size() - sent,
                                        MSG_NOSIGNAL));
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// Respond(200, "OK", "abc") writes "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc"; extraHeaders
// sits before the blank line, so each of its lines must already end in CRLF.
bool PeerConnection::Respond(int status, const std::string& reason, const std::string& body,
                             const std::string& extraHeaders) {
    return Send("HTTP/1.1 " + std::to_string(status) + " " + reason +
                "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders +
                "\r\n" + body);
}

void PeerConnection::Stall() {
    // Wake up when the peer stops or the client goes away (readable with EOF).
    while (!owner_->Stopping()) {
        // The 100 ms time-out rechecks the stop flag regularly; any event on either descriptor,
        // including hang-up or error, ends the stall.
        pollfd fds[2] = {{fd_, POLLIN, 0}, {owner_->wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, 100) > 0 && (fds[0].revents || fds[1].revents))
            return; // stopping, or the client wrote or hung up: either way, stop stalling
    }
}

// If pipe, bind, listen or getsockname fails, the constructor returns with port_ still 0 and no
// accept thread. sin_port stays 0 from the zeroed address, so bind takes a free port that
// getsockname reads back.
ScriptedPeer::ScriptedPeer(SSL_CTX* tls) : tls_(tls) {
    // OpenSSL writes to sockets with plain write(): a client that hung up must not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    if (tls_)
        SSL_CTX_up_ref(tls_);
    handler_ = [](const PeerRequest&, PeerConnection& c) { c.Respond(200, "OK", ""); };
    if (::pipe(wakePipe_) != 0)
        return;
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

// Order matters: the flag and pipe byte wake the accept loop and every polling reader, shutdown()
// ends TLS reads blocked in SSL_read, and only then are threads joined. The accept thread is
// joined first because it is the only code that appends to threads_.
ScriptedPeer::~ScriptedPeer() {
    stopping_.store(true, std::memory_order_release);
    if (wakePipe_[1] >= 0)
        (void)!::write(wakePipe_[1], "x", 1);
    {
        std::lock_guard lock(mutex_);
        for (int fd : openFds_)
            ::shutdown(fd, SHUT_RDWR); // unblocks reads inside SSL as well
    }
    if (acceptThread_.joinable())
        acceptThread_.join();
    for (std::thread& t : threads_)
        t.join();
    if (listenFd_ >= 0)
        ::close(listenFd_);
    for (int fd : wakePipe_)
        if (fd >= 0)
            ::close(fd);
    if (tls_)
        SSL_CTX_free(tls_);
}

void ScriptedPeer::OnRequest(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::vector<PeerRequest> ScriptedPeer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Stopping is checked again under the mutex: the destructor sets the flag before taking the mutex
// to shut sockets down, so a socket accepted after that pass is closed here rather than left open.
// connections_ still counts it.
void ScriptedPeer::AcceptLoop() {
    while (!Stopping()) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) <= 0 || fds[1].revents)
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const int number = ++connections_;
        std::lock_guard lock(mutex_);
        if (Stopping()) {
            ::close(fd);
            break;
        }
        openFds_.push_back(fd);
        threads_.emplace_back([this, fd, number] { Serve(fd, number); });
    }
}

void ScriptedPeer::Serve(int fd, int number) {
    PeerConnection conn;
    conn.fd_ = fd;
    conn.owner_ = this;
    if (tls_) {
        conn.ssl_ = SSL_new(tls_);
        SSL_set_fd(conn.ssl_, fd);
        if (SSL_accept(conn.ssl_) <= 0)
            conn.close_ = true;
    }
    // Plain sockets poll beside the wake pipe so a stop ends the wait; TLS reads skip the poll and
    // block in SSL_read until data, a close, or the destructor's shutdown().
    auto readSome = [&](std::string& into) {
        char buf[16384];
        if (!conn.ssl_) { // wait on the socket and the stop pipe so a stop is prompt
            pollfd fds[2] = {{fd, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) <= 0 || fds[1].revents)
                return false;
        }
        const int n = conn.ssl_ ? SSL_read(conn.ssl_, buf, sizeof buf)
                                : int(::recv(fd, buf, sizeof buf, 0));
        if (n <= 0)
            return false;
        into.append(buf, size_t(n));
        return true;
    };

    std::string data;
    // A failed TLS handshake sets close_, so no request is read; CloseAfter ends the loop after
    // the current handler. A failed read jumps to done and leaves a partial request unrecorded.
    while (!conn.close_ && !Stopping()) {
        size_t end;
        while ((end = data.find("\r\n\r\n")) == std::string::npos)
            if (!readSome(data))
                goto done;
        PeerRequest req;
        req.connection = number;
        req.head = data.substr(0, end + 4);
        data.erase(0, end + 4);
        {
            const size_t sp1 = req.head.find(' ');
            const size_t sp2 = req.head.find(' ', sp1 + 1);
            req.method = req.head.substr(0, sp1);
            req.target = req.head.substr(sp1 + 1, sp2 - sp1 - 1);
        }
        // A missing or non-numeric Content-Length gives 0: the body is empty and any following
        // bytes begin the next request.
        const size_t length = std::strtoul(req.Header("Content-Length").c_str(), nullptr, 10);
        while (data.size() < length)
            if (!readSome(data))
                goto done;
        req.body = data.substr(0, length);
        data.erase(0, length);

        // The request is recorded before the handler runs, and the handler is copied under the
        // lock but called outside it, so a stalled handler does not block Requests() or
        // OnRequest().
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(req);
            handler = handler_;
        }
        handler(req, conn);
    }
// The descriptor leaves openFds_ under the mutex before it is closed, so the destructor never
// shuts down a reused descriptor number.
done:
    if (conn.ssl_) {
        SSL_shutdown(conn.ssl_);
        SSL_free(conn.ssl_);
    }
    std::lock_guard lock(mutex_);
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
    ::close(fd);
}
