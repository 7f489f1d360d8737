// An IPv4 datagram socket bound to one local address, with broadcast enabled and a receive
// thread of its own that hands every datagram to the owner's callback.
//
// The receive thread waits on the stop signal first and the socket second, so Close() returns
// promptly even while the thread is idle, and drains the socket in batches (recvmmsg), looking
// at the stop signal between batches. Datagrams are at most 1024 bytes either way; a longer one
// is dropped. POSIX here; a Winsock build replaces this file's .cpp.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

class CUdpSocket {
public:
    static constexpr size_t kMaxDatagram = 1024;

    struct Sender {
        std::string address; // dotted quad
        uint16_t port = 0;
    };
    // Runs on the receive thread; `data` is valid only during the call.
    using Callback =
        std::function<void(CUdpSocket& socket, const Sender& from, const uint8_t* data, size_t size)>;

    CUdpSocket(int index = 0, Callback callback = {});
    ~CUdpSocket();
    CUdpSocket(const CUdpSocket&) = delete;
    CUdpSocket& operator=(const CUdpSocket&) = delete;

    // Creates the socket, enables broadcast, binds (port 0) to `localAddress` (the wildcard when
    // empty) and starts the receive thread. False, with nothing left open, on any failure.
    // `receiveBuffer` > 0 asks for a receive buffer of that many bytes: beyond the system's cap
    // where the process may (SO_RCVBUFFORCE), else as much as the cap allows.
    bool Open(const std::string& localAddress = {}, int receiveBuffer = 0);
    // Stops and joins the receive thread and closes the socket; safe when never opened.
    void Close();
    // Sends `size` (<= 1024) bytes to destination:port. True when the stack took the datagram.
    bool Send(const std::string& destination, int port, const uint8_t* data, size_t size);

    bool IsOpen() const { return fd_ >= 0; }
    int Index() const { return index_; }
    const std::string& LocalAddress() const { return localAddress_; }
    // The port the system gave the socket (0 when closed).
    uint16_t LocalPort() const;
    // The receive buffer the system granted, in bytes (0 when closed).
    int ReceiveBufferBytes() const;
    std::string LastDestination() const { return lastDestination_; }
    int LastPort() const { return lastPort_; }

private:
    void ReceiveLoop();

    int index_;
    Callback callback_;
    int fd_ = -1;
    int stopFd_ = -1;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::string localAddress_;
    std::string lastDestination_;
    int lastPort_ = 0;
};
