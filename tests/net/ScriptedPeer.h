// A scripted HTTP(S) peer on 127.0.0.1 for the client tests: it records every request byte for
// byte and lets each test answer with exact bytes, stall, or drop the connection, the way a
// faulty device would. Not a model of any device: a test writes the answers it needs.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

struct PeerRequest {
    std::string head;   // request line and headers, up to and including the blank line
    std::string body;   // Content-Length bytes
    std::string method;
    std::string target; // exactly as on the request line
    int connection = 0; // which accepted connection (1, 2, ...) carried it

    // First header value named `name` (case-insensitive), empty when absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

class PeerConnection {
public:
    // Writes bytes as they are. False once the client has gone.
    bool Send(const std::string& bytes);
    // Sends a complete response with Content-Length (and any extra header lines, "\r\n" each).
    bool Respond(int status, const std::string& reason, const std::string& body,
                 const std::string& extraHeaders = "");
    // Blocks until the peer is stopped or the client closes the connection.
    void Stall();
    // Closes the connection after the handler returns.
    void CloseAfter() { close_ = true; }

private:
    friend class ScriptedPeer;
    int fd_ = -1;
    SSL* ssl_ = nullptr;
    bool close_ = false;
    class ScriptedPeer* owner_ = nullptr;
};

class ScriptedPeer {
public:
    using Handler = std::function<void(const PeerRequest&, PeerConnection&)>;

    // Listens on 127.0.0.1 at a free port; with a TLS context (the peer takes a reference) it
    // speaks HTTPS. The default handler answers 200 with an empty body.
    explicit ScriptedPeer(SSL_CTX* tls = nullptr);
    ~ScriptedPeer(); // stops: wakes every stalled handler, closes sockets, joins all threads

    int Port() const { return port_; }
    void OnRequest(Handler handler);
    std::vector<PeerRequest> Requests() const;
    int Connections() const { return connections_.load(); }

private:
    friend class PeerConnection;
    void AcceptLoop();
    void Serve(int fd, int number);
    bool Stopping() const { return stopping_.load(std::memory_order_acquire); }

    SSL_CTX* tls_ = nullptr;
    int listenFd_ = -1;
    int port_ = 0;
    int wakePipe_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    Handler handler_;
    std::vector<PeerRequest> requests_;
    std::vector<int> openFds_;
    std::vector<std::thread> threads_;
    std::thread acceptThread_;
};
