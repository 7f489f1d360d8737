/*
 * Tests the binary account commands sent to a device over UDP and the channel that carries them.
 * The builders lay out a 22-byte header followed by 64-byte Base64 slots: magic FD FD, sequence,
 * opcode, MAC, IPv4 address and payload length. DecideAnswer judges each datagram that comes back.
 * The channel must be opened first; each command then moves it from CHANNEL_WAITING to a final
 * state, which the summaries turn into 1, 0, -1 or -2. A scripted loopback device answers the
 * requests, and WhyNoSecretTo decides which addresses a password may go to.
 */
#include "core/discovery/AccountCommand.h"
#include "core/discovery/CommandChannel.h"
#include "core/discovery/SecretTarget.h"
#include "core/discovery/UdpSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

using namespace std::chrono_literals;

namespace {
const MacBytes kMac = {0x00, 0x1b, 0xaa, 0x0c, 0x0d, 0xef};
const Ipv4Bytes kIp = {192, 168, 0, 20};

// Builds one 64-byte slot: the Base64 text at its start, zeros after it.
std::vector<uint8_t> Slot(const char* base64) {
    std::vector<uint8_t> s(64, 0);
    std::memcpy(s.data(), base64, std::strlen(base64));
    return s;
}

// The 22-byte request header for kMac and kIp. Sequence and opcode each sit in the low byte of a
// little-endian pair, the MAC at bytes 6 to 11 and the address at 12 to 15. The payload length is
// two little-endian bytes at 20 and 21.
std::vector<uint8_t> Header(uint8_t seqLo, uint8_t op, uint8_t lenLo, uint8_t lenHi) {
    return {0xFD, 0xFD, seqLo, 0x00, op,   0x00, 0x00, 0x1b, 0xaa, 0x0c, 0x0d,
            0xef, 192,  168,   0,    20,   0x77, 0x77, 0x01, 0x00, lenLo, lenHi};
}

TEST(AccountCommand, VerifyRequestIsByteExact) {
    // Verify carries two slots, user and password, so the length is 128 and the whole request 22 +
    // 128 = 150 bytes.
    auto expected = Header(0x05, 0xA3, 128, 0);
    const auto user = Slot("YWRtaW4="); // "admin"
    expected.insert(expected.end(), user.begin(), user.end());
    expected.insert(expected.end(), 64, 0); // empty password: all zero
    const auto request = BuildVerifyAccount(5, kMac, kIp, "admin", "");
    ASSERT_TRUE(request);
    ASSERT_EQ(request->size(), 150u);
    EXPECT_EQ(*request, expected);
}

TEST(AccountCommand, SetRequestIsByteExact) {
    // Set carries four slots: 4 × 64 = 256 bytes, written as 0x00, 0x01 in the length, so 22 + 256
    // = 278 in all.
    auto expected = Header(0x00, 0xA4, 0x00, 0x01);
    for (const char* b64 : {"YWRtaW4=", "b2xkcHc=", "YWRtaW4=", "TmV3UGFzczE="}) {
        const auto s = Slot(b64);
        expected.insert(expected.end(), s.begin(), s.end());
    }
    const auto request = BuildSetAccountPassword(0, kMac, kIp, "admin", "oldpw", "NewPass1");
    ASSERT_TRUE(request);
    ASSERT_EQ(request->size(), 278u);
    EXPECT_EQ(*request, expected);
}

TEST(AccountCommand, TextsThatDoNotFitASlotAreRefused) {
    // Base64 turns each 3 bytes into 4 characters: 48 bytes give exactly 64, 49 give 17 groups or
    // 68 characters, and a 60-byte password gives 80.
    EXPECT_TRUE(MakeSlot(std::string(48, 'x')));  // 64 Base64 characters: fits
    EXPECT_FALSE(MakeSlot(std::string(49, 'x'))); // 68: does not
    EXPECT_FALSE(BuildVerifyAccount(0, kMac, kIp, "admin", std::string(60, 'p')));
}

TEST(AccountCommand, AddressAndMacTexts) {
    EXPECT_EQ(*ParseIpv4Text("192.168.0.20"), kIp);
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "1..3.4", "256.1.1.1", "a.b.c.d", "1.2.3.4 "})
        EXPECT_FALSE(ParseIpv4Text(bad)) << bad;
    EXPECT_EQ(*ParseMacText("00:1b:aa:0c:0d:ef"), kMac);
    EXPECT_FALSE(ParseMacText("00:1b:aa:0c:0d"));
    EXPECT_FALSE(ParseMacText("00:1b:aa:0c:0d:ef:00"));
    EXPECT_FALSE(ParseMacText("00::aa:0c:0d:ef"));
    // Characters outside lower-case hex are skipped, as the search never prints them.
    EXPECT_EQ((*ParseMacText("0x0:1b:AA:0c:0d:ef"))[2], 0x00);
}

// A bare answer with the magic at bytes 0 and 1, the opcode little-endian at 4 and 5 and the
// status at 16 and 17. Everything else is zero, so it never carries kMac.
std::vector<uint8_t> Answer(uint16_t opcode, uint16_t status, size_t size = 26) {
    std::vector<uint8_t> a(size, 0);
    a[0] = 0xFD;
    a[1] = 0xFD;
    a[4] = opcode & 0xFF;
    a[5] = opcode >> 8;
    a[16] = status & 0xFF;
    a[17] = status >> 8;
    return a;
}

// An answer to `request`: its sequence, opcode, MAC and address, with `status`.
std::vector<uint8_t> AnswerTo(const std::vector<uint8_t>& request, uint16_t status) {
    // Copying the first 22 bytes echoes sequence, opcode, MAC and address; the status then
    // overwrites bytes 16 and 17, and the result byte 22 stays 0.
    std::vector<uint8_t> a(request.begin(), request.begin() + 22);
    a.resize(26, 0);
    a[16] = status & 0xFF;
    a[17] = status >> 8;
    return a;
}

TEST(AccountCommand, AnswerTable) {
    struct Case {
        const char* name;
        std::vector<uint8_t> datagram;
        AnswerVerdict verdict;
    };
    auto verifyOk = Answer(0xA3, 0);
    verifyOk[22] = 1;
    // A search answer names its device by the MAC at byte 220. A 334-byte one with kMac there is
    // for us, one with zeros there is ignored, and one of 100 bytes cannot hold it.
    auto searchForUs = Answer(0xA1, 0, 334);
    std::memcpy(&searchForUs[220], kMac.data(), 6);
    // A text answer that starts with yesno is a refusal, whether it comes alone or laid over a
    // header.
    std::vector<uint8_t> yesno = {'y', 'e', 's', 'n', 'o', 0, 0x99, 0x00};
    auto yesnoLong = Answer(0x1234, 0);
    std::memcpy(yesnoLong.data(), "yesno", 5);
    const Case cases[] = {
        {"verify ok", verifyOk, AnswerVerdict::Success},
        {"verify refused", Answer(0xA3, 1), AnswerVerdict::Failure},
        {"set ok", Answer(0xA4, 0), AnswerVerdict::Success},
        {"set refused", Answer(0xA4, 3), AnswerVerdict::Failure},
        {"A2 ok", Answer(0xA2, 0), AnswerVerdict::Success},
        {"A7 ok", Answer(0xA7, 0), AnswerVerdict::Success},
        {"AA refused", Answer(0xAA, 1), AnswerVerdict::Failure},
        {"C0 ok", Answer(0xC0, 0), AnswerVerdict::Success},
        {"A6 ok", Answer(0xA6, 0, 600), AnswerVerdict::Success},
        {"search for target", searchForUs, AnswerVerdict::Success},
        {"search for other", Answer(0xA1, 0, 334), AnswerVerdict::Ignore},
        {"short search", Answer(0xA1, 0, 100), AnswerVerdict::Ignore},
        {"search refused", Answer(0xA1, 2), AnswerVerdict::Failure},
        {"unknown opcode", Answer(0x1234, 0), AnswerVerdict::Ignore},
        {"yesno short", yesno, AnswerVerdict::Failure},
        {"yesno with header", yesnoLong, AnswerVerdict::Failure},
        {"two bytes", {0xFD, 0xFD}, AnswerVerdict::Ignore},
    };
    // A nonzero status fails even where the datagram is too short for its opcode's body, as the
    // 26-byte refused search shows.
    for (const Case& c : cases) {
        const AnswerDecision d = DecideAnswer(c.datagram.data(), c.datagram.size(), kMac);
        EXPECT_EQ(d.verdict, c.verdict) << c.name;
    }
    // The result byte 22 is reported apart from the verdict; a 22-byte verify answer has no such
    // byte and gives 0.
    EXPECT_EQ(DecideAnswer(verifyOk.data(), verifyOk.size(), kMac).result, 1);
    // A verify answer cut before its result code counts as "not accepted".
    const auto cut = Answer(0xA3, 0, 22);
    EXPECT_EQ(DecideAnswer(cut.data(), cut.size(), kMac).result, 0);
}

// A verify counts as done only with result 1, while a set that reaches CHANNEL_READY gives 1 with
// result 0. A wait still running gives 0, a timeout -1, and a failure or a closed channel -2.
TEST(CommandChannel, SummaryOfAnExchange) {
    struct {
        int state, result;
        bool verify;
        int summary;
    } cases[] = {
        {CHANNEL_WAITING, 0, true, 0},  {CHANNEL_READY, 1, true, 1},
        {CHANNEL_READY, 0, true, -2},   {CHANNEL_READY, 0, false, 1},
        {CHANNEL_TIMEOUT, 0, true, -1}, {CHANNEL_FAILED, 0, false, -2},
        {CHANNEL_CLOSED, 0, true, -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandChannel::Summary(c.state, c.result, c.verify), c.summary);
}

// A scripted device on loopback that answers each request with `reply(request)` after `delay`.
class Device {
public:
    using Reply = std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)>;
    // The callback records the request under the mutex, since Requests may read the list while the
    // callback runs. It then waits delay and sends the reply to the sender unless the reply is
    // empty.
    Device(Reply reply, std::chrono::milliseconds delay = 0ms)
        : reply_(std::move(reply)),
          socket_(0, [this, delay](CUdpSocket& s, const CUdpSocket::Sender& from,
                                   const uint8_t* d, size_t n) {
              std::vector<uint8_t> request(d, d + n);
              {
                  std::lock_guard lock(mutex_);
                  requests_.push_back(request);
              }
              std::this_thread::sleep_for(delay);
              const auto answer = reply_(request);
              if (!answer.empty())
                  s.Send(from.address, from.port, answer.data(), answer.size());
          }) {
        socket_.Open("127.0.0.1");
    }
    int Port() const { return socket_.LocalPort(); }
    size_t Requests() {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }

private:
    Reply reply_;
    std::mutex mutex_;
    std::vector<std::vector<uint8_t>> requests_;
    // Declared last, so the socket is built after and torn down before the members its callback
    // uses.
    CUdpSocket socket_;
};

int WaitEnd(const CommandChannel& c) {
    // Polls at most 400 times 5 ms, about 2 s, and returns whatever state the channel is in then.
    for (int i = 0; i < 400 && c.State() == CHANNEL_WAITING; ++i)
        std::this_thread::sleep_for(5ms);
    return c.State();
}

CommandChannel::Options Loopback(int timeoutMs = 3000) {
    CommandChannel::Options o;
    o.destination = "127.0.0.1";
    o.replyTimeoutMs = timeoutMs;
    return o;
}

TEST(CommandChannel, ExchangesWithADeviceAndCountsSequence) {
    Device device([](const std::vector<uint8_t>& req) {
        auto a = AnswerTo(req, 0);
        // Byte 86 = 22 + 64 is the first byte of the password slot; an empty password leaves it
        // zero, so only that verify is accepted.
        a[22] = (req[4] == 0xA3 && req[86] == 0) ? 1 : 0; // accepts only the empty password
        return a;
    });
    CommandChannel channel(Loopback());
    // Commands sent before OpenChannel are refused.
    EXPECT_FALSE(channel.VerifyAccount("192.168.0.20", "00:1b:aa:0c:0d:ef", "admin", "",
                                       device.Port())); // not open yet
    ASSERT_TRUE(channel.OpenChannel("127.0.0.1"));
    EXPECT_EQ(channel.State(), CHANNEL_READY);

    ASSERT_TRUE(channel.VerifyAccount("192.168.0.20", "00:1b:aa:0c:0d:ef", "admin", "",
                                      device.Port()));
    EXPECT_EQ(WaitEnd(channel), CHANNEL_READY);
    EXPECT_EQ(channel.VerifySummary(), 1);

    ASSERT_TRUE(channel.VerifyAccount("192.168.0.20", "00:1b:aa:0c:0d:ef", "admin", "wrong",
                                      device.Port()));
    EXPECT_EQ(WaitEnd(channel), CHANNEL_READY);
    EXPECT_EQ(channel.VerifySummary(), -2);
    EXPECT_EQ(channel.Password(), "wrong");

    ASSERT_TRUE(channel.SetAccountPassword("192.168.0.20", "00:1b:aa:0c:0d:ef", "admin", "",
                                           "NewPass1", device.Port()));
    EXPECT_EQ(WaitEnd(channel), CHANNEL_READY);
    EXPECT_EQ(channel.SetSummary(), 1);
    EXPECT_EQ(channel.NewPassword(), "NewPass1");
    // Three requests went out, so the sequence stands at 3.
    EXPECT_EQ(channel.Sequence(), 3);

    // Malformed targets and oversized texts never reach the device.
    const size_t before = device.Requests();
    // A three-part address, an empty MAC and a 49-byte password (68 Base64 characters) are each
    // refused before sending. The pause lets any stray datagram arrive before the count is
    // checked.
    EXPECT_FALSE(channel.VerifyAccount("192.168.0", "00:1b:aa:0c:0d:ef", "admin", "", device.Port()));
    EXPECT_FALSE(channel.VerifyAccount("192.168.0.20", "", "admin", "", device.Port()));
    EXPECT_FALSE(channel.VerifyAccount("192.168.0.20", "00:1b:aa:0c:0d:ef", "admin",
                                       std::string(49, 'x'), device.Port()));
    EXPECT_FALSE(channel.LastError().empty());
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(device.Requests(), before);
}

TEST(CommandChannel, SilenceTimesOutAndALateAnswerIsIgnored) {
    // The device answers after 300 ms, but the channel waits only 150 ms.
    Device late([](const std::vector<uint8_t>& req) { return AnswerTo(req, 0); }, 300ms);
    CommandChannel channel(Loopback(150));
    ASSERT_TRUE(channel.OpenChannel("127.0.0.1"));
    ASSERT_TRUE(channel.SetAccountPassword("192.168.0.20", "00:1b:aa:0c:0d:ef", "admin", "",
                                           "NewPass1", late.Port()));
    EXPECT_EQ(WaitEnd(channel), CHANNEL_TIMEOUT);
    // The late answer must not lift the state out of CHANNEL_TIMEOUT.
    std::this_thread::sleep_for(300ms); // the answer arrives now
    EXPECT_EQ(channel.State(), CHANNEL_TIMEOUT);
    EXPECT_EQ(channel.SetSummary(), -1);
}

TEST(CommandChannel, RefusalAndRejectedAnswersEndTheWait) {
    Device refuser([](const std::vector<uint8_t>&) {
        std::vector<uint8_t> a = {'y', 'e', 's', 'n', 'o'};
        return a;
    });
    CommandChannel channel(Loopback());
    ASSERT_TRUE(channel.OpenChannel("127.0.0.1"));
    ASSERT_TRUE(channel.VerifyAccount("192.168.0.20", "00:1b:aa:0c:0d:ef", "admin", "x",
                                      refuser.Port()));
    EXPECT_EQ(WaitEnd(channel), CHANNEL_FAILED);
    EXPECT_EQ(channel.VerifySummary(), -2);

    // With answers no longer accepted, even a proper status 0 answer ends the wait in
    // CHANNEL_FAILED.
    channel.SetAcceptAnswers(false); // any answer then fails the wait
    Device agreeable([](const std::vector<uint8_t>& req) { return AnswerTo(req, 0); });
    ASSERT_TRUE(channel.SetAccountPassword("192.168.0.20", "00:1b:aa:0c:0d:ef", "admin", "", "a1b2c3",
                                           agreeable.Port()));
    EXPECT_EQ(WaitEnd(channel), CHANNEL_FAILED);
}
} // namespace

namespace {
// A set the device refuses; a look-alike that says "set" arrives first, spoiled in one way
// each: from a second host (127.0.0.2), or with another sequence, opcode (0x00A2, which the
// family also answers with status 0) or MAC.
TEST(CommandChannel, OnlyTheRequestsOwnAnswerDecides) {
    struct Case {
        const char* name;
        size_t at;    // header byte changed in the look-alike
        uint8_t flip; // by this mask (0: unchanged)
        bool otherHost;
    } cases[] = {
        {"another host", 0, 0, true},
        {"another sequence", 2, 0x01, false},
        {"another opcode", 4, 0x06, false},
        {"another MAC", 11, 0x01, false},
    };
    for (const Case& c : cases) {
        CUdpSocket other(0);
        ASSERT_TRUE(other.Open("127.0.0.2"));
        CUdpSocket device(0, [&](CUdpSocket& s, const CUdpSocket::Sender& from, const uint8_t* d,
                                 size_t n) {
            const std::vector<uint8_t> request(d, d + n);
            auto forged = AnswerTo(request, 0);
            // Flipping 0x06 in byte 4 turns opcode 0xA4 into 0xA2, and flipping 0x01 in byte 11
            // changes the last MAC byte. A zero mask leaves the look-alike intact for the
            // other-host case.
            forged[c.at] ^= c.flip;
            (c.otherHost ? other : s).Send(from.address, from.port, forged.data(), forged.size());
            // The pause lets the look-alike arrive first, so the refusal can decide only if the
            // look-alike was set aside.
            std::this_thread::sleep_for(50ms);
            const auto refusal = AnswerTo(request, 1); // wrong current password
            s.Send(from.address, from.port, refusal.data(), refusal.size());
        });
        ASSERT_TRUE(device.Open("127.0.0.1"));
        CommandChannel::Options o = Loopback();
        // This rule refuses no address.
        o.whyRefused = [](const std::string&) { return std::string(); }; // a loopback peer
        CommandChannel channel(o);
        ASSERT_TRUE(channel.OpenChannel("127.0.0.1"));
        ASSERT_TRUE(channel.SetAccountPassword("192.168.0.20", "00:1b:aa:0c:0d:ef", "admin", "x",
                                               "NewPass1", device.LocalPort()));
        EXPECT_EQ(WaitEnd(channel), CHANNEL_FAILED) << c.name; // the device's refusal decided
        // Exactly one answer, the look-alike, was set aside.
        EXPECT_EQ(channel.IgnoredAnswers(), 1u) << c.name;
    }
}

TEST(CommandChannel, NoPasswordGoesToAnAddressThatMayNotHaveOne) {
    Device device([](const std::vector<uint8_t>& req) { return AnswerTo(req, 0); });
    CommandChannel channel(Loopback()); // the real rule
    ASSERT_TRUE(channel.OpenChannel("127.0.0.1"));
    // Loopback, unspecified, broadcast and multicast addresses are each refused with the address
    // named in LastError, and none reaches the device.
    for (const char* address : {"127.0.0.1", "0.0.0.0", "255.255.255.255", "224.0.0.1"}) {
        EXPECT_FALSE(channel.VerifyAccount(address, "00:1b:aa:0c:0d:ef", "admin", "pw",
                                           device.Port()))
            << address;
        EXPECT_NE(channel.LastError().find(address), std::string::npos) << channel.LastError();
    }
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(device.Requests(), 0u);
}

TEST(SecretTarget, AddressesThatNeverGetAPassword) {
    // The first list holds the PC's own addresses and the second a broadcast address of its
    // network, as the own and broadcast cases below show.
    const LocalNetworks pc{{"10.77.0.2", "127.0.0.1"}, {"10.77.0.255"}};
    struct {
        const char* address;
        const char* reason; // part of the reason; nullptr: allowed
    } cases[] = {
        {"10.77.0.10", nullptr},
        {"192.168.1.7", nullptr},
        {"127.0.0.1", "loopback"},
        {"127.8.9.10", "loopback"},
        {"0.0.0.0", "unspecified"},
        {"255.255.255.255", "broadcast"},
        {"10.77.0.255", "broadcast"},
        {"224.0.0.251", "multicast"},
        {"239.255.255.250", "multicast"},
        {"10.77.0.2", "own"},
        {"010.77.0.2", "plain"}, // leading zeros: octal to some resolvers
        {"cam.local", "plain"},
        {"", "plain"},
    };
    // An allowed address gives an empty reason; a refused one gives a text that contains the
    // expected word.
    for (const auto& c : cases) {
        const std::string why = WhyNoSecretTo(c.address, pc);
        if (!c.reason)
            EXPECT_EQ(why, "") << c.address;
        else
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.address << ": " << why;
    }
}
} // namespace
