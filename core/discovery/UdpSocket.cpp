#include "core/discovery/UdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

CUdpSocket::CUdpSocket(int index, Callback callback)
    : index_(index), callback_(std::move(callback)) {}

CUdpSocket::~CUdpSocket() { Close(); }

namespace {
// Datagrams taken from the socket per system call while it has more.
constexpr unsigned kBatch = 64;
} // namespace

bool CUdpSocket::Open(const std::string& localAddress, int receiveBuffer) {
    if (fd_ >= 0)
        return false;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // A burst of answers must fit while the receive thread catches up. Without CAP_NET_ADMIN
    // the forced size is refused and the plain option is capped by net.core.rmem_max.
    if (receiveBuffer > 0 &&
        setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &receiveBuffer, sizeof receiveBuffer) != 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = 0;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    localAddress_ = localAddress;
    if (!localAddress.empty() && inet_pton(AF_INET, localAddress.c_str(), &local.sin_addr) != 1) {
        close(fd);
        return false;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        close(fd);
        return false;
    }
    const int stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd < 0) {
        close(fd);
        return false;
    }
    fd_ = fd;
    stopFd_ = stopFd;
    running_.store(true, std::memory_order_release);
    thread_ = std::thread([this] { ReceiveLoop(); });
    return true;
}

void CUdpSocket::Close() {
    running_.store(false, std::memory_order_release);
    if (thread_.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(stopFd_, &one, sizeof one);
        thread_.join();
    }
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (stopFd_ >= 0) {
        close(stopFd_);
        stopFd_ = -1;
    }
}

uint16_t CUdpSocket::LocalPort() const {
    if (fd_ < 0)
        return 0;
    sockaddr_in local{};
    socklen_t len = sizeof local;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &len) != 0)
        return 0;
    return ntohs(local.sin_port);
}

int CUdpSocket::ReceiveBufferBytes() const {
    if (fd_ < 0)
        return 0;
    int bytes = 0;
    socklen_t len = sizeof bytes;
    if (getsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, &len) != 0)
        return 0;
    return bytes;
}

bool CUdpSocket::Send(const std::string& destination, int port, const uint8_t* data, size_t size) {
    if (fd_ < 0 || size > kMaxDatagram || port <= 0 || port > 65535)
        return false;
    lastDestination_ = destination;
    lastPort_ = port;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, destination.c_str(), &to.sin_addr) != 1)
        return false;
    const ssize_t n =
        sendto(fd_, data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return n == static_cast<ssize_t>(size);
}

void CUdpSocket::ReceiveLoop() {
    // One buffer per datagram of a batch; a datagram longer than its buffer comes back flagged
    // MSG_TRUNC and is dropped instead of being handed on cut short.
    std::vector<uint8_t> buffers(kBatch * kMaxDatagram);
    mmsghdr messages[kBatch];
    iovec vectors[kBatch];
    sockaddr_in senders[kBatch];
    while (running_.load(std::memory_order_acquire)) {
        // The stop signal comes first so a closing owner is never kept waiting by traffic.
        pollfd fds[2] = {{stopFd_, POLLIN, 0}, {fd_, POLLIN, 0}};
        const int ready = poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents != 0)
            break;
        if (fds[1].revents & POLLNVAL)
            break;
        if (fds[1].revents & POLLERR) {
            // A pending ICMP error is not the end of the socket: clear it and keep listening.
            int err = 0;
            socklen_t len = sizeof err;
            getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
            if (!(fds[1].revents & POLLIN))
                continue;
        }
        if (!(fds[1].revents & POLLIN))
            continue;
        // Drain what is queued, a batch per call, until the socket is empty or we are stopped.
        for (;;) {
            for (unsigned i = 0; i < kBatch; ++i) {
                vectors[i] = {&buffers[i * kMaxDatagram], kMaxDatagram};
                messages[i] = {};
                messages[i].msg_hdr.msg_name = &senders[i];
                messages[i].msg_hdr.msg_namelen = sizeof senders[i];
                messages[i].msg_hdr.msg_iov = &vectors[i];
                messages[i].msg_hdr.msg_iovlen = 1;
            }
            const int n = recvmmsg(fd_, messages, kBatch, MSG_DONTWAIT, nullptr);
            if (n <= 0)
                break; // empty (or an error that the next poll reports)
            for (int i = 0; i < n && callback_; ++i) {
                if (messages[i].msg_hdr.msg_flags & MSG_TRUNC)
                    continue;
                char text[INET_ADDRSTRLEN] = {};
                inet_ntop(AF_INET, &senders[i].sin_addr, text, sizeof text);
                callback_(*this, Sender{text, ntohs(senders[i].sin_port)},
                          &buffers[static_cast<size_t>(i) * kMaxDatagram], messages[i].msg_len);
            }
            if (static_cast<unsigned>(n) < kBatch || !running_.load(std::memory_order_acquire))
                break;
        }
    }
    running_.store(false, std::memory_order_release);
}
