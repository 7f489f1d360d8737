#include "core/discovery/CommandChannel.h"

#include <algorithm>

CommandChannel::CommandChannel(Options options) : options_(std::move(options)) {}

CommandChannel::~CommandChannel() { CloseChannel(); }

bool CommandChannel::OpenChannel(const std::string& localAddress) {
    CloseChannel();
    auto socket = std::make_unique<CUdpSocket>(
        0, [this](CUdpSocket&, const CUdpSocket::Sender&, const uint8_t* data, size_t size) {
            OnAnswer(data, size);
        });
    if (!socket->Open(localAddress)) {
        SetState(CHANNEL_CLOSED);
        return false;
    }
    socket_ = std::move(socket);
    SetState(CHANNEL_READY);
    return true;
}

void CommandChannel::CloseChannel() {
    timer_.Cancel();
    if (socket_)
        socket_->Close();
    socket_.reset();
    SetState(CHANNEL_CLOSED);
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
    const uint16_t sequence = sequence_.load();
    const auto request =
        verify ? BuildVerifyAccount(sequence, *macBytes, *ip, user, password)
               : BuildSetAccountPassword(sequence, *macBytes, *ip, user, password, newPassword);
    if (!request) {
        Fail("a user name or password is too long to send");
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        lastError_.clear();
        if (verify) {
            result_.store(0, std::memory_order_release); // no stale acceptance from before
            user_ = user;
            password_ = password;
        } else {
            newPassword_ = newPassword;
        }
    }
    timer_.Cancel();
    // Waiting starts before the datagram leaves, so an instant answer is not missed.
    SetState(CHANNEL_WAITING);
    const bool sent = socket_->Send(options_.destination, port, request->data(), request->size());
    sequence_.store(static_cast<uint16_t>(sequence + 1));
    if (!sent) {
        SetState(CHANNEL_FAILED);
        Fail("the command could not be sent");
        return false;
    }
    timer_.Start(std::chrono::milliseconds(options_.replyTimeoutMs), [this] {
        int waiting = CHANNEL_WAITING;
        state_.compare_exchange_strong(waiting, CHANNEL_TIMEOUT, std::memory_order_acq_rel);
    });
    return true;
}

void CommandChannel::OnAnswer(const uint8_t* data, size_t size) {
    if (State() != CHANNEL_WAITING)
        return;
    int waiting = CHANNEL_WAITING;
    if (!acceptAnswers_.load()) {
        state_.compare_exchange_strong(waiting, CHANNEL_FAILED, std::memory_order_acq_rel);
        return;
    }
    MacBytes target;
    {
        std::lock_guard lock(mutex_);
        target = targetMac_;
    }
    const AnswerDecision d = DecideAnswer(data, size, target);
    if (d.verdict == AnswerVerdict::Ignore)
        return;
    if (d.setsResult)
        result_.store(d.result, std::memory_order_release);
    if (d.keepInfo || d.keepSearch) {
        std::lock_guard lock(mutex_);
        auto& copy = d.keepInfo ? lastInfoAnswer_ : lastSearchAnswer_;
        copy.assign(data, data + std::min(size, size_t{d.keepInfo ? 548u : 344u}));
    }
    state_.compare_exchange_strong(
        waiting, d.verdict == AnswerVerdict::Success ? CHANNEL_READY : CHANNEL_FAILED,
        std::memory_order_acq_rel);
    // The pending time-out can no longer change the state; it ends on its own.
}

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
