// Sends one account command at a time over UDP and waits up to 3000 ms for its answer. The owner
// polls State(); the answer arrives on the socket's receive thread, the time-out on the timer's.
//
// The state value is shared with the device controller's HTTP commands (same numbers). Results
// are stored before the state changes, with release order, so a poller that sees the final state
// reads the final result.
//
// Every exchange (a UDP command, or an HTTP command of the controller) gets a new generation
// number, kept in the same atomic word as the state. The answer step, the reply timer and the
// controller's worker change the state only by a compare-and-set on (their generation,
// waiting), so nothing left over from an earlier exchange can touch a later one.
//
// An answer counts only when it comes from the device the request names (or from the unicast
// destination a test gives), carries the request's sequence, opcode and the device's MAC in
// its header; anything else on the socket is ignored and counted. A request whose device
// address may not receive a password (SecretTarget.h) is refused before anything is sent.
#pragma once

#include "core/discovery/AccountCommand.h"
#include "core/discovery/DiscoveryDatagram.h"
#include "core/discovery/SecretTarget.h"
#include "core/discovery/UdpSocket.h"
#include "core/platform/OneShotTimer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

constexpr int CHANNEL_CLOSED = 0;
constexpr int CHANNEL_WAITING = 1;
constexpr int CHANNEL_READY = 2;
constexpr int CHANNEL_TIMEOUT = 3;
constexpr int CHANNEL_FAILED = 4;

struct CommandChannelOptions {
    std::string destination = kBroadcastAddress; // tests send to a loopback peer instead
    int replyTimeoutMs = 3000;
    SecretTargetRule whyRefused = [](const std::string& a) { return WhyNoSecretTo(a); };
};

class CommandChannel {
public:
    using Options = CommandChannelOptions;

    CommandChannel() : CommandChannel(Options{}) {}
    explicit CommandChannel(Options options);
    ~CommandChannel();
    CommandChannel(const CommandChannel&) = delete;
    CommandChannel& operator=(const CommandChannel&) = delete;

    // Closes the previous socket and opens a new one on `localAddress`: READY when it opened,
    // CLOSED otherwise. An empty address (no adapter is known to reach the device) opens
    // nothing: the exchange fails here rather than going out of every interface.
    bool OpenChannel(const std::string& localAddress);
    // Cancels the reply timer, closes the socket (joining its receive thread) and sets CLOSED.
    // Safe from any thread.
    void CloseChannel();

    // The controller's HTTP commands use the same state value. BeginExchange closes the socket
    // and cancels the reply timer, so no earlier answer or time-out can arrive, then sets
    // WAITING under a new generation and returns it. FinishExchange stores `state` only while
    // that generation is still the current one and waiting; false when a later exchange has
    // begun (or this one was already decided).
    uint32_t BeginExchange();
    bool FinishExchange(uint32_t generation, int state);

    // Hand a request to the network and start waiting. False, with nothing sent, when the channel
    // is closed, an address or MAC text is malformed, or a text does not fit its slot (LastError
    // says which); false too when the send fails.
    bool VerifyAccount(const std::string& address, const std::string& mac, const std::string& user,
                       const std::string& password, int port = kDiscoveryPort);
    bool SetAccountPassword(const std::string& address, const std::string& mac,
                            const std::string& user, const std::string& current,
                            const std::string& newPassword, int port = kDiscoveryPort);

    int State() const { return StateOf(word_.load(std::memory_order_acquire)); }

    int Result() const { return result_.load(std::memory_order_acquire); }
    std::string User() const;
    std::string Password() const;
    std::string NewPassword() const;
    // After a successful set the page makes the new password the one later commands use.
    void SetPassword(const std::string& password);
    std::string LastError() const;

    void SetAcceptAnswers(bool accept) { acceptAnswers_.store(accept); }
    void SetTargetMac(const MacBytes& mac);
    std::vector<uint8_t> LastInfoAnswer() const;
    std::vector<uint8_t> LastSearchAnswer() const;
    uint16_t Sequence() const { return sequence_.load(); }
    // Datagrams that reached the socket but did not belong to the waiting request.
    uint64_t IgnoredAnswers() const { return ignored_.load(); }

    // The callers' summary: 0 while waiting; for a verify the result code when READY (-2 if it
    // is 0), for a set 1 when READY; -1 on time-out; -2 otherwise.
    static int Summary(int state, int result, bool verify);
    int VerifySummary() const { return Summary(State(), Result(), true); }
    int SetSummary() const { return Summary(State(), Result(), false); }

private:
    static int StateOf(uint64_t word) { return static_cast<int>(word & 0xffffffffu); }
    static uint32_t GenerationOf(uint64_t word) { return static_cast<uint32_t>(word >> 32); }
    static uint64_t Word(uint32_t generation, int state) {
        return (uint64_t{generation} << 32) | static_cast<uint32_t>(state);
    }
    // Starts a new generation in `state` and returns it.
    uint32_t NewGeneration(int state);
    // (generation, WAITING) -> (generation, state); false when the word has moved on.
    bool Decide(uint32_t generation, int state);
    void CloseSocket();
    bool Send(const std::string& address, const std::string& mac, int port, bool verify,
              const std::string& user, const std::string& password,
              const std::string& newPassword);
    void OnAnswer(const std::string& from, const uint8_t* data, size_t size);
    void Fail(const std::string& why);

    Options options_;
    // State in the low 32 bits, generation in the high 32 bits.
    std::atomic<uint64_t> word_{Word(0, CHANNEL_CLOSED)};
    std::atomic<int> result_{0};
    std::atomic<bool> acceptAnswers_{true};
    std::atomic<uint16_t> sequence_{0};
    std::atomic<uint64_t> ignored_{0};
    OneShotTimer timer_;
    std::mutex socketMutex_; // socket_: a start on the controller's thread may close it
    std::unique_ptr<CUdpSocket> socket_;

    // The texts and answer copies below; also held while a UDP exchange begins and while an
    // answer is decided, so an answer's results never land in a later exchange.
    mutable std::mutex mutex_;
    uint32_t udpGeneration_ = 0; // the exchange the socket's answers belong to
    std::string user_, password_, newPassword_, lastError_;
    MacBytes targetMac_{};
    ExpectedAnswer expected_;   // what the waiting request's answer carries
    std::string answerSource_;  // and where it comes from
    std::vector<uint8_t> lastInfoAnswer_, lastSearchAnswer_;
};
