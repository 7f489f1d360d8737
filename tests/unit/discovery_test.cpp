// Transport and search on loopback with a scripted responder; the real broadcast runs in the
// namespace tests against the simulator.
#include "core/discovery/DeviceSearch.h"
#include "core/discovery/DiscoveryDatagram.h"
#include "core/discovery/UdpSocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
// Collects datagrams a socket receives.
struct Inbox {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::vector<uint8_t>> items;
    std::vector<CUdpSocket::Sender> senders;

    // The callback runs on the socket's receive thread, so every access to items and senders takes
    // the mutex, and each arrival wakes WaitFor.
    CUdpSocket::Callback Callback() {
        return [this](CUdpSocket&, const CUdpSocket::Sender& from, const uint8_t* d, size_t n) {
            std::lock_guard lock(mutex);
            items.emplace_back(d, d + n);
            senders.push_back(from);
            cv.notify_all();
        };
    }
    std::vector<std::vector<uint8_t>> Items() {
        std::lock_guard lock(mutex);
        return items;
    }
    // at() throws when fewer than i + 1 datagrams have arrived, which fails the test instead of
    // reading past the end.
    uint16_t SenderPort(size_t i) {
        std::lock_guard lock(mutex);
        return senders.at(i).port;
    }
    // Returns false when fewer than count datagrams arrive within the limit, which is two seconds
    // by default.
    bool WaitFor(size_t count, std::chrono::milliseconds limit = 2000ms) {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, limit, [&] { return items.size() >= count; });
    }
};

// Fills a reply of kSearchReplySize bytes: fixed header bytes at offsets 0, 1 and 4, then the
// model name cut to kModelSize with no terminator when it fills the field. It also writes the MAC,
// the IPv4 address and the HTTP port low byte first, so 8080 (0x1F90) becomes 0x90, 0x1F. A
// smaller size then cuts off every field past it.
std::vector<uint8_t> MakeReply(const char* model, const uint8_t mac[6], const uint8_t ip[4],
                               uint16_t port, size_t size = kSearchReplySize) {
    std::vector<uint8_t> r(kSearchReplySize, 0);
    r[0] = 0xFD;
    r[1] = 0xFD;
    r[4] = 0xA1;
    std::memcpy(&r[kModelOffset], model, std::min(std::strlen(model), kModelSize));
    std::memcpy(&r[kMacOffset], mac, 6);
    std::memcpy(&r[kAddressOffset], ip, 4);
    r[kHttpPortOffset] = port & 0xFF;
    r[kHttpPortOffset + 1] = port >> 8;
    r.resize(size);
    return r;
}

// The probe is compared byte for byte against the fixed table.
TEST(DiscoveryDatagram, ProbeIsTheExact22Bytes) {
    const uint8_t expected[22] = {0xFD, 0xFD, 0x00, 0x00, 0xA1, 0x00, 0xFF, 0xFF,
                                  0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,
                                  0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    const auto probe = BuildSearchProbe();
    EXPECT_EQ(0, std::memcmp(probe.data(), expected, sizeof expected));
}

// 1024 bytes is the largest datagram delivered whole. The port reported to the callback must be
// the sender socket's own bound port.
TEST(UdpSocket, DeliversDatagramsUpTo1024BytesAndDropsLongerOnes) {
    Inbox inbox;
    CUdpSocket receiver(0, inbox.Callback());
    ASSERT_TRUE(receiver.Open("127.0.0.1"));
    CUdpSocket sender;
    ASSERT_TRUE(sender.Open("127.0.0.1"));

    std::vector<uint8_t> big(1024, 0xAB);
    ASSERT_TRUE(sender.Send("127.0.0.1", receiver.LocalPort(), big.data(), big.size()));
    ASSERT_TRUE(inbox.WaitFor(1));
    EXPECT_EQ(inbox.Items()[0].size(), 1024u);
    EXPECT_EQ(inbox.SenderPort(0), sender.LocalPort());

    // Our own Send refuses more than 1024 bytes; a foreign peer may still send them.
    std::vector<uint8_t> tooBig(1100, 0xCD);
    EXPECT_FALSE(sender.Send("127.0.0.1", receiver.LocalPort(), tooBig.data(), tooBig.size()));
    // A raw socket gets around Send's limit and delivers 1100 bytes anyway. Since that datagram
    // must be dropped, the second item to arrive is the 2-byte one.
    const int raw = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(receiver.LocalPort());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(raw, tooBig.data(), tooBig.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    close(raw);
    const uint8_t small[2] = {1, 2};
    ASSERT_TRUE(sender.Send("127.0.0.1", receiver.LocalPort(), small, 2));
    ASSERT_TRUE(inbox.WaitFor(2));
    EXPECT_EQ(inbox.Items()[1].size(), 2u); // the 1100-byte one never arrived
}

// Close must return within 500 ms even though the receive side is idle. Closing a socket that was
// never opened is allowed, and Open without an address must succeed.
TEST(UdpSocket, CloseReturnsPromptlyAndBadAddressesFail) {
    CUdpSocket idle;
    ASSERT_TRUE(idle.Open("127.0.0.1"));
    const auto start = std::chrono::steady_clock::now();
    idle.Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_FALSE(idle.IsOpen());

    CUdpSocket neverOpened;
    neverOpened.Close();

    CUdpSocket wildcard;
    EXPECT_TRUE(wildcard.Open());
    CUdpSocket foreign; // an address this machine does not have fails at bind
    EXPECT_FALSE(foreign.Open("192.0.2.77"));
    EXPECT_FALSE(foreign.IsOpen());
    CUdpSocket garbage;
    EXPECT_FALSE(garbage.Open("not-an-address"));
}

// A scripted recorder: answers every probe it receives with the given replies.
class Responder {
public:
    // Only datagrams of exactly kHeaderSize bytes count as probes. The delay runs on the receive
    // thread before any reply is sent, so a long delay holds back every reply.
    explicit Responder(std::vector<std::vector<uint8_t>> replies,
                       std::chrono::milliseconds delay = 0ms)
        : replies_(std::move(replies)),
          socket_(0, [this, delay](CUdpSocket& s, const CUdpSocket::Sender& from,
                                   const uint8_t*, size_t n) {
              if (n != kHeaderSize)
                  return;
              ++probes_;
              std::this_thread::sleep_for(delay);
              for (const auto& r : replies_)
                  s.Send(from.address, from.port, r.data(), r.size());
          }) {
        // Port() then reports the bound local port, which the tests pass to the search as its
        // destination port.
        socket_.Open("127.0.0.1");
    }
    int Port() const { return socket_.LocalPort(); }
    int Probes() const { return probes_; }

private:
    std::vector<std::vector<uint8_t>> replies_;
    std::atomic<int> probes_{0};
    CUdpSocket socket_;
};

DeviceSearchOptions LoopbackOptions(int port, int adapters) {
    DeviceSearchOptions o;
    o.adapters = [adapters] { return std::vector<std::string>(adapters, "127.0.0.1"); };
    o.port = port;
    o.destination = "127.0.0.1";
    o.searchMs = 300;
    return o;
}

// Polls up to 200 × 10 ms = 2 s, and reads the state once more after the loop so that a search
// finishing on the last step still counts.
bool WaitDone(const CDeviceSearch& s) {
    for (int i = 0; i < 200 && s.State() != SEARCH_DONE; ++i)
        std::this_thread::sleep_for(10ms);
    return s.State() == SEARCH_DONE;
}

const uint8_t kMac[6] = {0x00, 0x1b, 0xAA, 0x0c, 0x0d, 0xEF};
const uint8_t kIp[4] = {192, 168, 0, 20};

// Each adapter's probe draws two identical replies, so 4 datagrams arrive. Per adapter the second
// one is a repeat, which leaves one record per adapter, and only the first record for that MAC is
// flagged unique.
TEST(DeviceSearch, TwoAdaptersSeeingOneRecorderGiveTwoRecords) {
    // The recorder answers twice: a repeat through the same adapter adds no record.
    Responder recorder({MakeReply("KVR-880X", kMac, kIp, 8080), MakeReply("KVR-880X", kMac, kIp, 8080)});
    CDeviceSearch search(LoopbackOptions(recorder.Port(), 2));
    EXPECT_EQ(search.StartSearch(), SEARCH_RUNNING);
    ASSERT_TRUE(WaitDone(search));
    ASSERT_EQ(search.RecordCount(), 2);
    const auto records = search.Records();
    EXPECT_TRUE(records[0].unique);
    EXPECT_FALSE(records[1].unique);
    EXPECT_EQ(records[0].adapterIndex, 0);
    EXPECT_EQ(records[1].adapterIndex, 1);
    const SearchCounts counts = search.LastCounts();
    EXPECT_EQ(counts.received, 4u);
    EXPECT_EQ(counts.repeated, 2u);
    EXPECT_EQ(counts.dropped, 0u);

    // FindByMac matches the lower-case text form exactly, and FindByAddress needs the whole dotted
    // address, not a prefix.
    EXPECT_EQ(search.FindByMac("00:1b:aa:0c:0d:ef"), 0);
    EXPECT_EQ(search.FindByMac("00:1B:AA:0C:0D:EF"), -1); // exact, lower case only
    EXPECT_EQ(search.FindByAddress("192.168.0.20"), 0);
    EXPECT_EQ(search.FindByAddress("192.168.0.2"), -1);
    EXPECT_EQ(search.GetModelName(0), "KVR-880X");
    EXPECT_EQ(search.GetAddressText(1), "192.168.0.20");
    EXPECT_EQ(search.GetHttpPort(0), 8080);
    // An index that is negative or past the end gives port 0.
    EXPECT_EQ(search.GetHttpPort(-1), 0);
    EXPECT_EQ(search.GetHttpPort(7), 0);
    EXPECT_EQ(search.AdapterAddress(1), "127.0.0.1");
}

TEST(DeviceSearch, MalformedRepliesNeverReadPastTheirBytes) {
    std::vector<uint8_t> fullName = MakeReply("", kMac, kIp, 80);
    std::memset(&fullName[kModelOffset], 'M', kModelSize); // no terminator in the field
    const uint8_t mac2[6] = {1, 2, 3, 4, 5, 6};
    Responder recorder({fullName, {0xFD, 0xFD}, MakeReply("KVR-880X", mac2, kIp, 81, 250)});
    CDeviceSearch search(LoopbackOptions(recorder.Port(), 1));
    search.StartSearch();
    ASSERT_TRUE(WaitDone(search));
    ASSERT_EQ(search.RecordCount(), 3);
    EXPECT_EQ(search.GetModelName(0), std::string(kModelSize, 'M'));
    const auto records = search.Records();
    EXPECT_EQ(records[1].received, 2u);
    EXPECT_EQ(search.GetModelName(1), "");
    EXPECT_EQ(search.GetAddressText(1), "0.0.0.0");
    EXPECT_EQ(search.GetHttpPort(1), 0);
    EXPECT_EQ(records[2].received, 250u); // cut before the address: zero there
    EXPECT_EQ(search.GetModelName(2), "KVR-880X");
    EXPECT_EQ(search.GetAddressText(2), "0.0.0.0");
}

// With no adapters nothing is sent, yet StartSearch still reports running and the search finishes
// with no records.
TEST(DeviceSearch, NoAdapterEndsEmptyAndLateRepliesAreIgnored) {
    DeviceSearchOptions none = LoopbackOptions(9, 0);
    CDeviceSearch empty(none);
    EXPECT_EQ(empty.StartSearch(), SEARCH_RUNNING);
    ASSERT_TRUE(WaitDone(empty));
    EXPECT_EQ(empty.RecordCount(), 0);

    Responder recorder({MakeReply("KVR-880X", kMac, kIp, 80)});
    CDeviceSearch search(LoopbackOptions(recorder.Port(), 1));
    search.StartSearch();
    ASSERT_TRUE(WaitDone(search));
    ASSERT_EQ(search.RecordCount(), 1);

    // The next search's answer comes after its timer: the old records are readable meanwhile
    // and the new search ends empty.
    Responder slow({MakeReply("KVR-880X", kMac, kIp, 80)}, 500ms);
    CDeviceSearch later(LoopbackOptions(slow.Port(), 1));
    ASSERT_EQ(later.StartSearch(), SEARCH_RUNNING);
    ASSERT_TRUE(WaitDone(later));
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(slow.Probes(), 1);
    EXPECT_EQ(later.RecordCount(), 0);

    // Restarting a finished search keeps its earlier records readable, and the same responder
    // gives the same single record again.
    EXPECT_EQ(search.StartSearch(), SEARCH_RUNNING);
    EXPECT_EQ(search.RecordCount(), 1); // old records stay readable while the new one runs
    ASSERT_TRUE(WaitDone(search));
    EXPECT_EQ(search.RecordCount(), 1);
}

// Answers a probe with `count` replies, each from another recorder, as fast as it can.
class Flooder {
public:
    // The MAC counts up in its last three bytes, so each reply looks like a different recorder and
    // none counts as a repeat.
    explicit Flooder(int count)
        : socket_(0, [count](CUdpSocket& s, const CUdpSocket::Sender& from, const uint8_t*,
                             size_t n) {
              if (n != kHeaderSize)
                  return;
              for (int i = 0; i < count; ++i) {
                  const uint8_t mac[6] = {0x02, 0, 0, uint8_t(i >> 16), uint8_t(i >> 8), uint8_t(i)};
                  const auto reply = MakeReply("KVR-880X", mac, kIp, 80);
                  s.Send(from.address, from.port, reply.data(), reply.size());
              }
          }) {
        socket_.Open("127.0.0.1");
    }
    int Port() const { return socket_.LocalPort(); }

private:
    CUdpSocket socket_;
};

TEST(DeviceSearch, AFloodIsBoundedAndTheSearchEndsOnTime) {
    // Three times the collector's capacity is sent, so the cap is reached and the later replies
    // are counted as dropped.
    const int floodSize = 3 * static_cast<int>(CReplyCollector::kMaxRecords);
    Flooder flooder(floodSize);
    DeviceSearchOptions o = LoopbackOptions(flooder.Port(), 1);
    o.searchMs = 1500; // the flood is sent well within it
    CDeviceSearch search(o);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(search.StartSearch(), SEARCH_RUNNING);
    // Polls every 2 ms so the end time is measured closely; the 10 s bound only stops a search
    // that never ends.
    while (search.State() == SEARCH_RUNNING &&
           std::chrono::steady_clock::now() - start < 10s)
        std::this_thread::sleep_for(2ms);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(search.State(), SEARCH_DONE);
    // Handling the flood must not delay the end: the search finishes within its 1500 ms plus 300
    // ms.
    EXPECT_LT(took, 1500ms + 300ms);

    EXPECT_EQ(search.RecordCount(), static_cast<int>(CReplyCollector::kMaxRecords));
    const SearchCounts counts = search.LastCounts();
    EXPECT_EQ(counts.repeated, 0u);
    EXPECT_EQ(counts.received - counts.dropped, CReplyCollector::kMaxRecords);
    EXPECT_GT(counts.dropped, 0u);
    // The first replies are the ones kept.
    EXPECT_EQ(search.GetMacText(0), "02:00:00:00:00:00");
    EXPECT_EQ(search.FindByMac("02:00:00:00:0f:ff"), 4095);
}

TEST(UdpSocket, ABurstWaitingForTheReceiveThreadIsKeptWhole) {
    // The callback holds the receive thread until the whole burst has been sent, so every
    // datagram must wait in the socket's buffer.
    const int burst = 3000;
    std::mutex mutex;
    std::condition_variable cv;
    bool sent = false;
    std::atomic<int> received{0};
    CUdpSocket receiver(0, [&](CUdpSocket&, const CUdpSocket::Sender&, const uint8_t*, size_t) {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return sent; });
        ++received;
    });
    // Opens with the larger receive buffer the search uses; the plain socket shows the default
    // size for comparison.
    ASSERT_TRUE(receiver.Open("127.0.0.1", CDeviceSearch::kReceiveBufferBytes));
    CUdpSocket plain;
    ASSERT_TRUE(plain.Open("127.0.0.1"));
    EXPECT_GT(receiver.ReceiveBufferBytes(), plain.ReceiveBufferBytes());
    if (receiver.ReceiveBufferBytes() < CDeviceSearch::kReceiveBufferBytes)
        GTEST_SKIP() << "the buffer is capped by net.core.rmem_max without CAP_NET_ADMIN";

    const auto reply = MakeReply("KVR-880X", kMac, kIp, 80);
    for (int i = 0; i < burst; ++i)
        ASSERT_TRUE(plain.Send("127.0.0.1", receiver.LocalPort(), reply.data(), reply.size()));
    {
        std::lock_guard lock(mutex);
        sent = true;
    }
    cv.notify_all();
    // Waits up to 500 × 10 ms = 5 s for the released callbacks to work through all 3000 datagrams.
    for (int i = 0; i < 500 && received < burst; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(received, burst);
}

TEST(DeviceSearch, UnsendableProbeLeavesSearchIdle) {
    DeviceSearchOptions o = LoopbackOptions(0, 1); // port 0 cannot be sent to
    CDeviceSearch search(o);
    // A probe that cannot be sent leaves the search idle at once, and it stays idle instead of
    // moving to done later.
    EXPECT_EQ(search.StartSearch(), SEARCH_IDLE);
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(search.State(), SEARCH_IDLE);
}
} // namespace
