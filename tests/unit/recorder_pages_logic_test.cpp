// The selection and password pages' logic against scripted recorders on loopback.
#include "core/setup/PasswordRule.h"
#include "core/setup/RecorderListing.h"
#include "core/setup/RecorderPasswordJob.h"
#include "core/discovery/CommandChannel.h"
#include "core/discovery/DeviceSearch.h"
#include "core/discovery/UdpSocket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {
// The table pins cases the rule must tell apart: "abc123" and "ab12345" pass, while digits only,
// "a12345", a blank, "abc12", a hyphen, a non-ASCII letter and the empty string fail; the two
// length checks put the upper limit at 31 characters.
TEST(PasswordRule, Cases) {
    struct {
        const char* text;
        bool keeps;
    } cases[] = {
        {"abc123", true},  {"123456", false},         {"a12345", false},
        {"ab12345", true}, {"abc 123", false},        {"abc12", false},
        {"abc-123", false}, {"abcdéf1", false},       {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepsPasswordRule(c.text), c.keeps) << c.text;
    EXPECT_TRUE(KeepsPasswordRule(std::string(31, 'a')));
    EXPECT_FALSE(KeepsPasswordRule(std::string(32, 'a')));
}

// Colons are dropped and hex letters upper-cased; an empty MAC gives a fixed run of 16 'x'
// characters rather than an empty label.
TEST(RecorderListing, MacForLabel) {
    EXPECT_EQ(MacForLabel("00:1b:aa:0c:0d:ef"), "001BAA0C0DEF");
    EXPECT_EQ(MacForLabel(""), "xxxxxxxxxxxxxxxx");
}

// A scripted recorder on loopback: answers the search probe and the account commands, keeping
// its admin password.
class FakeRecorder {
public:
    // Each identity becomes one reply record to a probe; the password starts as given, and ""
    // stands for a recorder that has none yet.
    FakeRecorder(std::vector<std::pair<std::string, std::array<uint8_t, 4>>> identities,
                 std::string password)
        : identities_(std::move(identities)), password_(std::move(password)),
          socket_(0, [this](CUdpSocket& s, const CUdpSocket::Sender& from, const uint8_t* d,
                            size_t n) { Handle(s, from, d, n); }) {
        socket_.Open("127.0.0.1");
    }
    // The tests pass this port both to the search and to the password job so that both reach this
    // peer.
    int Port() const { return socket_.LocalPort(); }
    std::string Password() {
        std::lock_guard lock(mutex_);
        return password_;
    }
    std::atomic<bool> silent{false}; // set by the test, read by the receive thread

private:
    // Reads up to 64 characters, stopping at a NUL or the first '='; every character adds 6 bits
    // and a byte is emitted once 8 are held, so four characters give three bytes and two give one,
    // with the leftover 4 bits dropped.
    static std::string DecodeSlot(const uint8_t* slot) {
        // Tiny Base64 decoder for the test peer's side only.
        static const std::string kAlphabet =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        int bits = 0, value = 0;
        for (int i = 0; i < 64 && slot[i] && slot[i] != '='; ++i) {
            value = (value << 6) | static_cast<int>(kAlphabet.find(static_cast<char>(slot[i])));
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                out += static_cast<char>((value >> bits) & 0xFF);
            }
        }
        return out;
    }
    // Replies go back to the sender's address and port; a silent peer or a datagram shorter than
    // the 22 copied bytes gets no answer at all.
    void Handle(CUdpSocket& s, const CUdpSocket::Sender& from, const uint8_t* d, size_t n) {
        if (silent || n < 22)
            return;
        // The opcode is read little-endian from bytes 4 and 5.
        const uint16_t op = d[4] | (d[5] << 8);
        std::vector<uint8_t> a(d, d + 22); // the request's sequence, opcode, MAC and address
        // The reply is the request's first 22 bytes plus four zero bytes; bytes 16 and 17 are
        // cleared and byte 16 later serves as the failure flag, while byte 22 carries the password
        // check's result.
        a.resize(26, 0);
        a[16] = a[17] = 0;
        // Opcode 0xA1 is answered with one 334-byte record per identity, each with the model at
        // offset 150, the same fixed MAC at 220 and the address at 290, so every record shares one
        // MAC.
        if (op == 0xA1) {
            for (const auto& [model, ip] : identities_) {
                std::vector<uint8_t> r(334, 0);
                std::memcpy(&r[150], model.data(), model.size());
                const uint8_t mac[6] = {0x00, 0x1b, 0xaa, 0x0c, 0x0d, 0xef};
                std::memcpy(&r[220], mac, 6);
                std::memcpy(&r[290], ip.data(), 4);
                s.Send(from.address, from.port, r.data(), r.size());
            }
            return;
        }
        // The lock covers only the account commands because only they read or change password_,
        // which Password() reads from the test thread.
        std::lock_guard lock(mutex_);
        // Opcode 0xA3 compares the slot at offset 86 with the password and answers 1 for a match,
        // 0 otherwise; a datagram too short for its slots falls through to no reply.
        if (op == 0xA3 && n >= 150) {
            a[22] = DecodeSlot(d + 86) == password_ ? 1 : 0;
        } else if (op == 0xA4 && n >= 278) {
            // Opcode 0xA4 replaces the password with the slot at 214 only when the slot at 86
            // matches the current one; otherwise the password is kept and byte 16 is set to 1.
            if (DecodeSlot(d + 86) == password_)
                password_ = DecodeSlot(d + 214);
            else
                a[16] = 1;
        } else {
            return;
        }
        s.Send(from.address, from.port, a.data(), a.size());
    }

    // identities_ and password_ are declared before socket_, so they are built before the socket
    // whose handler reads them and destroyed after it.
    std::vector<std::pair<std::string, std::array<uint8_t, 4>>> identities_;
    std::mutex mutex_;
    std::string password_;
    CUdpSocket socket_;
};

DeviceSearchOptions Loopback(int port) {
    DeviceSearchOptions o;
    o.adapters = [] { return std::vector<std::string>{"127.0.0.1"}; };
    o.port = port;
    o.destination = "127.0.0.1";
    o.searchMs = 200;
    return o;
}

CommandChannelOptions ChannelLoopback() {
    CommandChannelOptions o;
    o.destination = "127.0.0.1";
    o.replyTimeoutMs = 300;
    o.whyRefused = [](const std::string&) { return std::string(); }; // the peer is on loopback
    return o;
}

// A settle time of zero keeps the password job from pausing between steps; the port points it at
// the fake.
PasswordJobTiming Fast(int port) {
    PasswordJobTiming t;
    t.settle = 0ms;
    t.port = port;
    return t;
}

const std::array<uint8_t, 4> kIp = {127, 0, 0, 1};

TEST(RecorderListing, ListsOnlyTheRightModelWithAnAddress) {
    FakeRecorder recorders({{"KVR-880X", kIp},
                            {"kvr-880x", kIp},
                            {"KVR-660X", kIp},
                            {"KVR-880X", {0, 0, 0, 0}},
                            {"KVR-880X", {10, 1, 2, 3}}},
                           "");
    CDeviceSearch search(Loopback(recorders.Port()));
    const std::stop_token run; // never stopped
    ASSERT_EQ(RunRecorderSearch(search, run, {10ms, 70}), SearchOutcome::Done);
    const auto rows = ListRecorders(search);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[0].address, "127.0.0.1");
    EXPECT_EQ(rows[1].number, 2); // counts listed rows, not records
    EXPECT_EQ(rows[1].address, "10.1.2.3");
    EXPECT_EQ(rows[0].mac, "00:1b:aa:0c:0d:ef");
    // Both are listed, neither may be chosen: one is this PC, and one MAC answered from two
    // addresses.
    EXPECT_NE(rows[0].unusable.find("loopback"), std::string::npos) << rows[0].unusable;
    EXPECT_NE(rows[1].unusable.find("answered from 2 addresses"), std::string::npos)
        << rows[1].unusable;

    // A token that is already stopped makes the search report Incomplete instead of Done.
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_EQ(RunRecorderSearch(search, stopped.get_token()), SearchOutcome::Incomplete);
}

// With one identity its MAC answers from one address only, and a non-loopback address leaves the
// unusable reason empty.
TEST(RecorderListing, ARecorderAloneAtALanAddressIsUsable) {
    FakeRecorder recorder({{"KVR-880X", {10, 1, 2, 3}}}, "");
    CDeviceSearch search(Loopback(recorder.Port()));
    ASSERT_EQ(RunRecorderSearch(search, std::stop_token{}, {10ms, 70}), SearchOutcome::Done);
    const auto rows = ListRecorders(search);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].unusable, "");
}

// The steps share one fake, so each relies on the password the one before left: empty at first,
// then "abc123" after the create.
TEST(RecorderPasswordJob, CreateThenEnter) {
    FakeRecorder recorder({{"KVR-880X", kIp}}, "");
    CDeviceSearch search(Loopback(recorder.Port()));
    const std::stop_token run; // never stopped
    ASSERT_EQ(RunRecorderSearch(search, run, {10ms, 70}), SearchOutcome::Done);
    CommandChannel channel(ChannelLoopback());
    const std::string mac = "00:1b:aa:0c:0d:ef";

    auto r = RunPasswordJob(PasswordMode::Create, "127.0.0.1", mac, "admin", "abc123", search,
                            channel, run, Fast(recorder.Port()));
    EXPECT_EQ(r.outcome, 0);
    EXPECT_EQ(recorder.Password(), "abc123");
    EXPECT_EQ(channel.Password(), "abc123"); // later commands use the new password

    r = RunPasswordJob(PasswordMode::Enter, "127.0.0.1", mac, "admin", "wrong1", search, channel,
                       run, Fast(recorder.Port()));
    EXPECT_EQ(r.outcome, 1);
    EXPECT_EQ(r.error, PasswordJobError::IncorrectPassword);
    r = RunPasswordJob(PasswordMode::Enter, "127.0.0.1", mac, "admin", "abc123", search, channel,
                       run, Fast(recorder.Port()));
    EXPECT_EQ(r.outcome, 0);

    // A second create on a recorder that has a password is refused.
    r = RunPasswordJob(PasswordMode::Create, "127.0.0.1", mac, "admin", "xyz789", search,
                       channel, run, Fast(recorder.Port()));
    // The fake only changes a password whose old value matches, so the recorder keeps "abc123" and
    // the job reports outcome 2 with SetFailed.
    EXPECT_EQ(r.outcome, 2);
    EXPECT_EQ(r.error, PasswordJobError::SetFailed);
    EXPECT_EQ(recorder.Password(), "abc123");

    // Unknown address: nothing is sent.
    r = RunPasswordJob(PasswordMode::Enter, "127.0.0.2", mac, "admin", "abc123", search, channel,
                       run, Fast(recorder.Port()));
    EXPECT_EQ(r.outcome, 1);
    EXPECT_EQ(r.error, PasswordJobError::Unreachable);

    recorder.silent = true; // no answer: a wrong password as far as the page can tell
    r = RunPasswordJob(PasswordMode::Enter, "127.0.0.1", mac, "admin", "abc123", search, channel,
                       run, Fast(recorder.Port()));
    EXPECT_EQ(r.outcome, 1);
    EXPECT_EQ(r.error, PasswordJobError::IncorrectPassword);
}
} // namespace
