#include "core/net/NvrDevice.h"

#include "core/net/CommandTargets.h"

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
    {
        std::lock_guard lock(workerMutex_);
        stopRequested_ = true;
    }
    workerSignal_.notify_all(); // ends a pause
    http_.Close();              // ends a request in flight within ~50 ms
}

void CNvrDevice::JoinWorker() {
    if (worker_.joinable())
        worker_.join();
    std::lock_guard lock(workerMutex_);
    stopRequested_ = false;
}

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
    // The cloud's requests carry no credentials; the device's own way of asking comes back
    // for the next device command.
    // A camera is asked the plain way first, whatever the recorder wanted: sending it the
    // recorder's Digest state would be refused as a wrong password. Within one camera, what it
    // asked for (a Digest challenge) is kept for the retry.
    const bool cloudCommand = code == kCloudSignUp || code == kCloudSignIn || code == kCloudAddDevice;
    const bool cameraCommand = code == kCheckCameraLogin || code == kSetCameraAdminPassword;
    if (lastWasRecorder_ && (cloudCommand || cameraCommand) &&
        http_.AuthMode() != HttpGet::kAuthNone)
        deviceAuthMode_ = http_.AuthMode();
    if (cameraCommand && (lastWasRecorder_ || lastCameraHost_ != host_))
        http_.SetAuthMode(HttpGet::kAuthBasic);
    else if (!cloudCommand && !cameraCommand &&
             (!lastWasRecorder_ || http_.AuthMode() == HttpGet::kAuthNone))
        http_.SetAuthMode(deviceAuthMode_);
    lastWasRecorder_ = !cloudCommand && !cameraCommand;
    lastCameraHost_ = cameraCommand ? host_ : std::string();
    generation_ = channel_.BeginExchange();
    if (!http_.Connect(host_, user_, password_, timeoutMs, secure ? 1 : 0, port_)) {
        {
            std::lock_guard lock(resultsMutex_);
            lastError_ = "the HTTP client could not be set up";
        }
        channel_.FinishExchange(generation_, CHANNEL_FAILED); // nobody else will end it
        return false;
    }
    {
        std::lock_guard lock(workerMutex_);
        workerDone_ = false;
    }
    worker_ = std::thread([this] { RunCommand(); });
    return true;
}

void CNvrDevice::StopCommand() {
    if (worker_.joinable()) {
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
    std::unique_lock lock(workerMutex_);
    return !workerSignal_.wait_for(lock, std::chrono::milliseconds(ms),
                                   [this] { return stopRequested_; });
}

void CNvrDevice::Finish(int state, const std::string& error) {
    {
        std::lock_guard lock(resultsMutex_);
        lastError_ = error;
    }
    channel_.FinishExchange(generation_, state); // last: results are in place
}

std::string CNvrDevice::FailedRequestText() const {
    int status = 0;
    const bool answered = http_.QueryStatusCode(status);
    const std::string why = http_.ErrorText();
    if (answered && (status == 401 || status == 409 || why.empty()))
        return "the device answered \"" + http_.StatusLine() + "\"";
    return why.empty() ? "the request failed" : why;
}

bool CNvrDevice::Fetch(const std::string& target, std::string& reply) {
    std::vector<char> buffer(kReplyCapacity, '\0');
    size_t length = buffer.size();
    if (!http_.Get(target, buffer.data(), length)) {
        Finish(CHANNEL_FAILED, FailedRequestText());
        return false;
    }
    // The reply is text: it ends at its first NUL byte, if it has one.
    reply.assign(buffer.data(), ::strnlen(buffer.data(), length));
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
    {
        std::lock_guard lock(workerMutex_);
        workerDone_ = true;
    }
    workerSignal_.notify_all();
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
