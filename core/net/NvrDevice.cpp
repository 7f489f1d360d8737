#include "core/net/NvrDevice.h"

#include "core/net/CommandTargets.h"
#include "core/net/DeviceReply.h"
#include "core/platform/SleepUnlessStopped.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

CNvrDevice::CNvrDevice(Options options, RandomSource* random)
    : channel_(std::move(options.channel)), http_(random),
      securePort_(options.securePort) {}

CNvrDevice::~CNvrDevice() {
    Cancel();
    JoinWorker();
}

void CNvrDevice::Cancel() {
    worker_.RequestStop(); // the job's stop callback closes the connection: ~50 ms at most
}

void CNvrDevice::JoinWorker() { worker_.Join(); }

bool CNvrDevice::StartCommand(int code, std::string_view host, int port, std::string_view user,
                              std::string_view password, uint32_t timeoutMs, bool secure) {
    Cancel();
    JoinWorker();
    code_ = code;
    host_ = host;
    port_ = secure ? securePort_ : port;
    user_ = user;
    password_ = password;
    // The UDP channel's socket and reply timer go now, and the command runs under a generation
    // of its own: a late answer or time-out of an earlier exchange cannot touch its state.
    // Each target (the recorder, a camera, the cloud) keeps its own way of authenticating
    // inside the client, so nothing has to be saved or restored here.
    lastStatus_.store(0, std::memory_order_release);
    generation_ = channel_.BeginExchange();
    if (!http_.Connect(host_, user_, password_, timeoutMs, secure ? 1 : 0, port_)) {
        {
            std::lock_guard lock(resultsMutex_);
            lastError_ = "the HTTP client could not be set up";
        }
        ForgetInputs();
        channel_.FinishExchange(generation_, CHANNEL_FAILED); // nobody else will end it
        return false;
    }
    {
        std::lock_guard lock(workerMutex_);
        workerDone_ = false;
    }
    worker_.Start(
        [this](std::stop_token stop) {
            std::stop_callback close(stop, [this] { http_.Close(); });
            stop_ = stop;
            RunCommand();
            stop_ = {};
        },
        [this] {
            {
                std::lock_guard lock(workerMutex_);
                workerDone_ = true;
            }
            workerSignal_.notify_all();
        });
    return true;
}

void CNvrDevice::StopCommand() {
    if (worker_.Started()) {
        std::unique_lock lock(workerMutex_);
        const bool ended = workerSignal_.wait_for(lock, std::chrono::milliseconds(kStopGraceMs),
                                                  [this] { return workerDone_; });
        lock.unlock();
        if (!ended)
            Cancel();
        JoinWorker();
    }
    http_.Close();
}

bool CNvrDevice::Pause(int ms) {
    return SleepUnlessStopped(stop_, std::chrono::milliseconds(ms));
}

void CNvrDevice::Finish(int state, const std::string& error) {
    {
        std::lock_guard lock(resultsMutex_);
        lastError_ = error;
    }
    channel_.FinishExchange(generation_, state); // last: results are in place
}

namespace {
void Wipe(std::string& secret) {
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}
} // namespace

// The passwords a command was given are needed only while it runs.
void CNvrDevice::ForgetInputs() {
    Wipe(password_);
    Wipe(camera_.password);
    Wipe(camera_.account);
    Wipe(newAdminPassword_);
    Wipe(regPassword_);
    Wipe(cloudAccount_.password);
    Wipe(cloudAccount_.passwordVerify);
    Wipe(cloudBinding_.devicePassword);
    http_.ForgetCredentials();
}

bool CNvrDevice::Fetch(const std::string& target, std::string& reply) {
    DeviceReply answer = FetchDeviceReply(http_, target, kReplyCapacity);
    lastStatus_.store(answer.status, std::memory_order_release);
    if (!answer.Done()) {
        Finish(CHANNEL_FAILED, answer.Why());
        return false;
    }
    reply = std::move(answer.body);
    return true;
}

void CNvrDevice::RunCommand() {
    switch (code_) {
    case kFormatStorage:
        RunChange(targets::FormatStorage(storageId_, partition_, fileSystem_));
        break;
    case kFormatRaid:
        RunChange(targets::FormatRaid(raidType_));
        break;
    case kPollFormat:
        RunPollFormat();
        break;
    case kAddCamera:
        RunChange(targets::AddCamera(camera_.cameraId, camera_.name, camera_.hostName,
                                     camera_.hostId, camera_.protocolType, camera_.account,
                                     camera_.password, camera_.brand, camera_.product));
        break;
    case kDeleteCamera:
        RunChange(targets::DeleteCamera(camera_.cameraId));
        break;
    case kSetRegStatus:
        RunSetRegStatus();
        break;
    case kQueryPortal:
        RunQueryPortal();
        break;
    case kSendRegInfo:
        RunChange(targets::SendRegInfo(regEmail_, regPassword_));
        break;
    case kDiscoverCameras:
        RunDiscoverCameras();
        break;
    case kSetCameraAdminPassword:
        RunSetCameraAdminPassword();
        break;
    case kCheckCameraLogin:
        RunCheckCameraLogin();
        break;
    case kCloudSignUp:
    case kCloudSignIn:
    case kCloudAddDevice:
        RunCloudCommand();
        break;
    default: // a busy state nobody would ever end would leave the page waiting for nothing
        Finish(CHANNEL_FAILED, "unknown command " + std::to_string(code_));
        break;
    }
    http_.Close();
    ForgetInputs();
}

std::string CNvrDevice::NextCameraEntry() {
    if (State() != CHANNEL_READY)
        return {};
    std::lock_guard lock(resultsMutex_);
    if (cameraCursor_ < CameraCount())
        return cameraEntries_[static_cast<size_t>(cameraCursor_++)];
    cameraCursor_ = 0;
    return {};
}

// The answer of the summary getters while nothing is to be read: empty while the command runs,
// "-1" once it failed; nullopt when the results are ready.
std::optional<std::string> CNvrDevice::NotReadyAnswer() const {
    const int state = State();
    if (state == CHANNEL_WAITING)
        return std::string();
    if (state != CHANNEL_READY)
        return std::string("-1");
    return std::nullopt;
}

std::string CNvrDevice::PortalSummary() const {
    if (auto answer = NotReadyAnswer())
        return *answer;
    std::lock_guard lock(resultsMutex_);
    return portal_.status + "&" + portal_.access + "&" + portal_.url + "&" + portal_.number +
           "&" + portal_.dfp + "&" + portal_.model + "&" + portal_.localLink;
}

std::optional<CNvrDevice::PortalValues> CNvrDevice::PortalFields() const {
    if (State() != CHANNEL_READY || code_ != kQueryPortal)
        return std::nullopt;
    std::lock_guard lock(resultsMutex_);
    return PortalValues{portal_.status, portal_.access, portal_.url,  portal_.number,
                        portal_.dfp,    portal_.model,  portal_.localLink};
}

std::string CNvrDevice::CloudReply() const {
    if (State() != CHANNEL_READY)
        return {};
    std::lock_guard lock(resultsMutex_);
    return cloudReply_;
}

std::string CNvrDevice::CloudReplyOrError() const {
    if (auto answer = NotReadyAnswer())
        return *answer;
    std::lock_guard lock(resultsMutex_);
    return cloudReply_;
}

std::string CNvrDevice::LastError() const {
    std::lock_guard lock(resultsMutex_);
    return lastError_;
}
