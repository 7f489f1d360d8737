// The device family's UDP protocol on port 62976, for every simulated recorder and camera:
// answers the search probe with the 334-byte reply and the account commands VerifyAccount
// (0x00A3) and SetAccountPassword (0x00A4) addressed to a device's MAC and address.
#pragma once

#include "Sim.h"

#include <netinet/in.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace sim {

// Builds the search reply of one device (exposed for tests and the conformance client).
std::vector<uint8_t> buildSearchReply(const Device& d, uint16_t sequence);

class UdpResponder {
public:
    UdpResponder(Sim& sim, int port);
    ~UdpResponder();

    // Binds the wildcard socket and one socket per device address; false with a message.
    bool start(std::string& error);
    void stop();

private:
    struct Pending {
        long long due;
        int fd;
        std::vector<uint8_t> bytes;
        sockaddr_in to;
        long long floodCount = 0; // a flood follows this answer
        long long floodMs = 0;
    };

    void receiveLoop();
    void sendLoop();
    // `link` is the interface a broadcast arrived on (0 when unknown or not a broadcast).
    void handle(const std::vector<uint8_t>& d, const sockaddr_in& from, int link);
    struct Outgoing {
        int fd;
        std::vector<uint8_t> bytes;
        long long delayMs;
        int copies;
        long long floodCount = 0; // "flood": this many look-alike answers after the answer
        long long floodMs = 0;
    };
    // Which interface holds each device address, so a broadcast is answered only by the devices
    // on the link it arrived on.
    void learnLinks();
    bool hearsProbeOn(const Device& dev, int link) const;
    void flood(int fd, std::vector<uint8_t> bytes, sockaddr_in to, long long count, long long ms);
    // Applies the device's datagram fault to its answer; the entry notes the fault.
    Outgoing spoil(Device& dev, const std::string& request, std::vector<uint8_t> reply,
                   LogEntry& entry);
    void send(const Outgoing& out, const sockaddr_in& to);
    void schedule(long long delayMs, int fd, std::vector<uint8_t> bytes, const sockaddr_in& to,
                  long long floodCount = 0, long long floodMs = 0);
    int socketFor(const Device& dev) const;

    Sim& sim_;
    int port_;
    int wildcard_ = -1;
    std::map<std::string, int> byAddress_;
    std::map<std::string, int> linkOf_; // local address -> interface index
    std::set<int> deviceLinks_;         // interfaces that hold a device address
    std::vector<std::thread> floods_;
    std::atomic<bool> stopping_{false};
    int stopPipe_[2] = {-1, -1};
    std::thread receiver_, sender_;
    std::mutex qmu_;
    std::condition_variable qcv_;
    std::vector<Pending> queue_;
    bool quit_ = false;
};

} // namespace sim
