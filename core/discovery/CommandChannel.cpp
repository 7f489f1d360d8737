/*
 * Runs one UDP account exchange at a time. Send checks and builds the request, records what its
 * answer must carry, moves the word to WAITING under a new generation, sends, then starts the
 * reply timer. OnAnswer on the receive thread and the timer each try one compare-and-set from that
 * waiting word, and only the first succeeds. Every path that takes both locks takes socketMutex_
 * before mutex_, and OnAnswer takes mutex_ alone.
 */
#include "core/discovery/CommandChannel.h"

#include <algorithm>

CommandChannel::CommandChannel(Options options) : options_(std::move(options)) {}

CommandChannel::~CommandChannel() { CloseChannel(); }

bool CommandChannel::OpenChannel(const std::string& localAddress) {
    std::lock_guard socketLock(socketMutex_);
    timer_.Cancel();
    CloseSocket();
    if (localAddress.empty()) {
        // Bound to no address the command would leave through every interface, towards
        // whatever answers there.
        Fail("no local adapter address reaches the device; nothing was sent");
        // A failed open still starts a new generation, so nothing left from an exchange on the old
        // socket can decide it any more.
        NewGeneration(CHANNEL_CLOSED);
        return false;
    }
    auto socket = std::make_unique<CUdpSocket>(
        0, [this](CUdpSocket&, const CUdpSocket::Sender& from, const uint8_t* data,
                  size_t size) { OnAnswer(from.address, data, size); });
    if (!socket->Open(localAddress)) {
        Fail("cannot open a socket on " + localAddress);
        NewGeneration(CHANNEL_CLOSED);
        return false;
    }
    socket_ = std::move(socket);
    // Clears the error of an earlier failed open.
    Fail({});
    NewGeneration(CHANNEL_READY);
    return true;
}

void CommandChannel::CloseChannel() {
    std::lock_guard socketLock(socketMutex_);
    timer_.Cancel();
    CloseSocket();
    NewGeneration(CHANNEL_CLOSED);
}

void CommandChannel::CloseSocket() {
    if (socket_)
        socket_->Close(); // joins the receive thread: no answer step runs after this
    socket_.reset();
}

uint32_t CommandChannel::BeginExchange() {
    std::lock_guard socketLock(socketMutex_);
    timer_.Cancel();
    CloseSocket();
    // The socket is closed before mutex_ is taken: closing joins the receive thread, which may be
    // waiting for mutex_ inside OnAnswer.
    std::lock_guard lock(mutex_);
    return NewGeneration(CHANNEL_WAITING);
}

bool CommandChannel::FinishExchange(uint32_t generation, int state) {
    return Decide(generation, state);
}

// A failed compare-and-set reloads `old` and the loop retries with it. For example (5, READY)
// becomes (6, state) and 6 is returned. The generation wraps from 0xffffffff to 0.
uint32_t CommandChannel::NewGeneration(int state) {
    uint64_t old = word_.load(std::memory_order_relaxed);
    uint32_t generation;
    do {
        generation = GenerationOf(old) + 1;
    } while (!word_.compare_exchange_weak(old, Word(generation, state), std::memory_order_acq_rel));
    return generation;
}

// Example: the answer has set (6, READY); the timer then calls Decide(6, TIMEOUT), the expected
// (6, WAITING) no longer matches, and READY stays.
bool CommandChannel::Decide(uint32_t generation, int state) {
    uint64_t expected = Word(generation, CHANNEL_WAITING);
    return word_.compare_exchange_strong(expected, Word(generation, state),
                                         std::memory_order_acq_rel);
}

bool CommandChannel::VerifyAccount(const std::string& address, const std::string& mac,
                                   const std::string& user, const std::string& password,
                                   int port) {
    return Send(address, mac, port, true, user, password, {});
}

bool CommandChannel::SetAccountPassword(const std::string& address, const std::string& mac,
                                        const std::string& user, const std::string& current,
                                        const std::string& newPassword, int port) {
    return Send(address, mac, port, false, user, current, newPassword);
}

void CommandChannel::Fail(const std::string& why) {
    std::lock_guard lock(mutex_);
    lastError_ = why;
}

bool CommandChannel::Send(const std::string& address, const std::string& mac, int port,
                          bool verify, const std::string& user, const std::string& password,
                          const std::string& newPassword) {
    std::lock_guard socketLock(socketMutex_);
    if (State() == CHANNEL_CLOSED || !socket_) {
        Fail("the command channel is not open");
        return false;
    }
    const auto ip = ParseIpv4Text(address);
    const auto macBytes = ParseMacText(mac);
    if (!ip || !macBytes) {
        Fail("the device address or MAC is not valid");
        return false;
    }
    // The refusal rule sees only the address text and runs after parsing, so a malformed address
    // is reported as such first.
    if (const std::string why = options_.whyRefused(address); !why.empty()) {
        Fail(why);
        return false;
    }
    // The sequence is consumed whether or not the send succeeds; the cast wraps 65535 to 0.
    const uint16_t sequence = sequence_.load();
    const auto request =
        verify ? BuildVerifyAccount(sequence, *macBytes, *ip, user, password)
               : BuildSetAccountPassword(sequence, *macBytes, *ip, user, password, newPassword);
    if (!request) {
        Fail("a user name or password is too long to send");
        return false;
    }
    timer_.Cancel();
    uint32_t generation;
    {
        std::lock_guard lock(mutex_);
        lastError_.clear();
        if (verify) {
            // Only a verify resets the result: Summary ignores the result for a set.
            result_.store(0, std::memory_order_release); // no stale acceptance from before
            user_ = user;
            password_ = password;
        } else {
            newPassword_ = newPassword;
        }
        // Waiting starts before the datagram leaves, so an instant answer is not missed.
        expected_ = {sequence, verify ? OP_VERIFY_ACCOUNT : OP_SET_ACCOUNT_PASSWORD, *macBytes};
        // The request is broadcast, but only the device it names may answer it.
        answerSource_ = options_.destination == kBroadcastAddress ? address : options_.destination;
        generation = NewGeneration(CHANNEL_WAITING);
        // BeginExchange moves the generation on without touching this, so after an HTTP command
        // begins, no UDP answer matches.
        udpGeneration_ = generation;
    }
    // The send runs under socketMutex_ but not mutex_, so an instant answer can be decided while
    // the send is still returning.
    const bool sent = socket_->Send(options_.destination, port, request->data(), request->size());
    sequence_.store(static_cast<uint16_t>(sequence + 1));
    if (!sent) {
        // Fails harmlessly if an answer already decided this generation.
        Decide(generation, CHANNEL_FAILED);
        Fail("the command could not be sent");
        return false;
    }
    // The timer keeps its own generation, so a late firing after an answer or a newer exchange
    // changes nothing.
    timer_.Start(std::chrono::milliseconds(options_.replyTimeoutMs),
                 [this, generation] { Decide(generation, CHANNEL_TIMEOUT); });
    return true;
}

void CommandChannel::OnAnswer(const std::string& from, const uint8_t* data, size_t size) {
    // mutex_ is held for the whole decision, so a following Send cannot replace expected_ or
    // answerSource_ while this answer is judged.
    std::lock_guard lock(mutex_);
    const uint64_t word = word_.load(std::memory_order_acquire);
    const uint32_t generation = GenerationOf(word);
    // Only the UDP exchange still waiting takes an answer; an HTTP command has its own generation.
    if (StateOf(word) != CHANNEL_WAITING || generation != udpGeneration_) {
        ignored_.fetch_add(1);
        return;
    }
    // Another host, another request's answer or another device's: not this exchange's.
    if (from != answerSource_ ||
        !(AnswerNamesRequest(data, size, expected_) || IsRefusalMarker(data, size))) {
        ignored_.fetch_add(1);
        return;
    }
    // With answers refused, a datagram that does belong to the request fails the exchange instead
    // of being ignored.
    if (!acceptAnswers_.load()) {
        Decide(generation, CHANNEL_FAILED);
        return;
    }
    const AnswerDecision d = DecideAnswer(data, size, targetMac_);
    if (d.verdict == AnswerVerdict::Ignore) {
        ignored_.fetch_add(1);
        return;
    }
    if (d.setsResult)
        result_.store(d.result, std::memory_order_release);
    if (d.keepInfo || d.keepSearch) {
        auto& copy = d.keepInfo ? lastInfoAnswer_ : lastSearchAnswer_;
        // An info answer is copied up to 548 bytes and a search answer up to 344; a shorter
        // datagram is copied whole. keepInfo takes precedence when both are set.
        copy.assign(data, data + std::min(size, size_t{d.keepInfo ? 548u : 344u}));
    }
    Decide(generation, d.verdict == AnswerVerdict::Success ? CHANNEL_READY : CHANNEL_FAILED);
    // The pending time-out can no longer change the state: its compare-and-set fails.
}

// Examples: READY verify with result 7 gives 7 and with result 0 gives -2; READY set gives 1;
// CLOSED and FAILED both give -2.
int CommandChannel::Summary(int state, int result, bool verify) {
    switch (state) {
    case CHANNEL_WAITING:
        return 0;
    case CHANNEL_READY:
        if (verify)
            return result != 0 ? result : -2;
        return 1;
    case CHANNEL_TIMEOUT:
        return -1;
    default:
        return -2;
    }
}

std::string CommandChannel::User() const {
    std::lock_guard lock(mutex_);
    return user_;
}
std::string CommandChannel::Password() const {
    std::lock_guard lock(mutex_);
    return password_;
}
std::string CommandChannel::NewPassword() const {
    std::lock_guard lock(mutex_);
    return newPassword_;
}
void CommandChannel::SetPassword(const std::string& password) {
    std::lock_guard lock(mutex_);
    password_ = password;
}
std::string CommandChannel::LastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}
void CommandChannel::SetTargetMac(const MacBytes& mac) {
    std::lock_guard lock(mutex_);
    targetMac_ = mac;
}
std::vector<uint8_t> CommandChannel::LastInfoAnswer() const {
    std::lock_guard lock(mutex_);
    return lastInfoAnswer_;
}
std::vector<uint8_t> CommandChannel::LastSearchAnswer() const {
    std::lock_guard lock(mutex_);
    return lastSearchAnswer_;
}
