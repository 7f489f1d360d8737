// The command catalogue of CNvrDevice: typed start operations and what the worker does for
// each command.
#include "core/net/NvrDevice.h"

#include "core/codec/Base64.h"
#include "core/net/CommandTargets.h"
#include "core/net/PortalReply.h"
#include "core/net/ReplyParser.h"
#include "core/codec/TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// The storage bound covers formatting, its polls and adding or deleting a camera; the registration
// bound covers the status, portal and registration info requests and every cloud request.
constexpr uint32_t kStorageTimeoutMs = 6000;
constexpr uint32_t kRegistrationTimeoutMs = 15000;
constexpr uint32_t kDiscoveryTimeoutMs = 30000;
constexpr uint32_t kCameraTimeoutMs = 30000;
// The pause before the single second read in RunSetRegStatus.
constexpr int kRegStatusRetryPauseMs = 100;
} // namespace

bool CNvrDevice::FormatStorage(std::string_view host, int port, std::string_view user,
                               std::string_view password, int storageId, int partition,
                               int fileSystem, int raidType) {
    // The worker is cancelled and joined before the members it reads are written, so a running
    // command never sees half-set format parameters.
    Cancel();
    JoinWorker();
    storageId_ = storageId;
    partition_ = partition;
    fileSystem_ = fileSystem;
    raidType_ = raidType;
    // A raidType of -1 selects a plain format; any other value, for example 5, selects the RAID
    // format.
    return StartCommand(raidType == -1 ? kFormatStorage : kFormatRaid, host, port, user,
                        password, kStorageTimeoutMs, false);
}

bool CNvrDevice::PollFormat(std::string_view host, int port, std::string_view user,
                            std::string_view password) {
    // Writes no member, so it starts without first cancelling or joining the worker.
    return StartCommand(kPollFormat, host, port, user, password, kStorageTimeoutMs, false);
}

bool CNvrDevice::AddCamera(std::string_view host, int port, std::string_view user,
                           std::string_view password, const CameraToAdd& camera) {
    Cancel();
    JoinWorker();
    camera_ = camera;
    // camera_ holds the account and password as Base64 of their device-text form; the other fields
    // are kept as given.
    camera_.account = Base64Encode(ToDeviceText(camera.account));
    camera_.password = Base64Encode(ToDeviceText(camera.password));
    return StartCommand(kAddCamera, host, port, user, password, kStorageTimeoutMs, false);
}

bool CNvrDevice::DeleteCamera(std::string_view host, int port, std::string_view user,
                              std::string_view password, int cameraId) {
    Cancel();
    JoinWorker();
    // Only the id is replaced; the other camera_ fields keep whatever AddCamera left there.
    camera_.cameraId = cameraId;
    return StartCommand(kDeleteCamera, host, port, user, password, kStorageTimeoutMs, false);
}

bool CNvrDevice::SetRegStatus(std::string_view host, int port, std::string_view user,
                              std::string_view password) {
    Cancel();
    JoinWorker();
    // The status asked for is always 1, and RunSetRegStatus accepts only a reply whose status
    // reads exactly "1".
    regStatus_ = 1;
    return StartCommand(kSetRegStatus, host, port, user, password, kRegistrationTimeoutMs, false);
}

bool CNvrDevice::QueryPortal(std::string_view host, int port, std::string_view user,
                             std::string_view password) {
    Cancel();
    JoinWorker();
    {
        // The reset takes resultsMutex_, as RunQueryPortal does when it stores a new reply.
        std::lock_guard lock(resultsMutex_);
        const std::string localLink = portal_.localLink; // only the first six are cleared
        portal_ = Portal{};
        portal_.localLink = localLink;
    }
    return StartCommand(kQueryPortal, host, port, user, password, kRegistrationTimeoutMs, false);
}

bool CNvrDevice::SendRegInfo(std::string_view host, int port, std::string_view user,
                             std::string_view password, std::string_view email,
                             std::string_view regPassword) {
    Cancel();
    JoinWorker();
    regEmail_ = email;
    regPassword_ = regPassword;
    return StartCommand(kSendRegInfo, host, port, user, password, kRegistrationTimeoutMs, true);
}

bool CNvrDevice::DiscoverCameras(std::string_view host, int port, std::string_view user,
                                 std::string_view password) {
    Cancel();
    JoinWorker();
    {
        std::lock_guard lock(resultsMutex_);
        // Every slot is emptied, so a discovery that finds fewer cameras leaves no names from the
        // previous one beyond its count.
        cameraEntries_.fill(std::string());
    }
    return StartCommand(kDiscoverCameras, host, port, user, password, kDiscoveryTimeoutMs, true);
}

bool CNvrDevice::SetCameraAdminPassword(std::string_view host, int port, std::string_view user,
                                        std::string_view password,
                                        std::string_view newAdminPassword) {
    StopCommand();
    // newAdminPassword_ is set only after StopCommand, because RunSetCameraAdminPassword reads it.
    newAdminPassword_ = newAdminPassword;
    return StartCommand(kSetCameraAdminPassword, host, port, user, password, kCameraTimeoutMs,
                        false);
}

bool CNvrDevice::CheckCameraLogin(std::string_view host, int port, std::string_view user,
                                  std::string_view password) {
    StopCommand();
    return StartCommand(kCheckCameraLogin, host, port, user, password, kCameraTimeoutMs, false);
}

// A change the recorder refused must not count as done: a refused format start left the
// progress polls reading 0 for minutes, a refused camera add was reported as added, a refused
// registration as sent. Beside the status, a reply that names a result must name "ok".
void CNvrDevice::RunChange(const std::string& target) {
    std::string reply;
    // When Fetch fails, nothing is finished here.
    if (!Fetch(target, reply))
        return;
    ReplyParser parser(reply);
    parser.SplitPairs("\r\n");
    const std::string result = parser.Value("result");
    // A delete of an empty slot leaves it as asked: empty. Whether the camera meant is gone is
    // for the caller to read back from the camera list.
    const bool emptied = code_ == kDeleteCamera && result == "notfound";
    // Examples: "result=ok", or a reply with no result line, finishes ready; "result=busy" fails
    // with the recorder answered "result=busy"; a delete answered with "result=notfound" finishes
    // ready.
    if (reply.find("result=") != std::string::npos && result != "ok" && !emptied)
        Finish(CHANNEL_FAILED, "the recorder answered \"result=" + result + "\"");
    else
        Finish(CHANNEL_READY);
}

void CNvrDevice::RunPollFormat() {
    std::string reply;
    if (!Fetch(targets::kFormatPoll, reply)) // an error page would read as "not answered yet"
        return;
    ReplyParser parser(reply);
    parser.SplitPairs("\r\n");
    // Number gives 0 for a missing or non-numeric status; the atomic store lets readers see the
    // value without the results mutex.
    formatStatus_.store(parser.Number("status"), std::memory_order_release);
    Finish(CHANNEL_READY);
}

// The recorder answers with the status it now holds: that is what is read back.
void CNvrDevice::RunSetRegStatus() {
    const std::string target = targets::RegStatus(regStatus_);
    auto confirmed = [this](const std::string& reply) {
        ReplyParser parser(reply);
        parser.SplitPairs("\r\n");
        // An exact text comparison: "1" matches, while "01" or " 1" does not.
        return parser.Value("status") == std::to_string(regStatus_);
    };
    std::string reply;
    if (!Fetch(target, reply))
        return;
    if (confirmed(reply)) {
        Finish(CHANNEL_READY);
        return;
    }
    // The recorder may need a moment to take the new status: ask once more.
    if (!Pause(kRegStatusRetryPauseMs)) {
        Finish(CHANNEL_FAILED, "stopped");
        return;
    }
    if (!Fetch(target, reply))
        return;
    if (confirmed(reply))
        Finish(CHANNEL_READY);
    else
        Finish(CHANNEL_FAILED, "the recorder did not confirm the registration status");
}

void CNvrDevice::RunQueryPortal() {
    std::string reply;
    if (!Fetch(targets::kPortal, reply))
        return;
    PortalReply parsed = ParsePortalReply(reply);
    // localLink is not tested, so a reply that carries only localhyperlink still fails.
    if (parsed.status.empty() && parsed.access.empty() && parsed.url.empty() &&
        parsed.number.empty() && parsed.dfp.empty() && parsed.model.empty()) {
        Finish(CHANNEL_FAILED, "the recorder's reply holds no portal values");
        return;
    }
    {
        std::lock_guard lock(resultsMutex_);
        // The whole record is replaced, localLink included, so a reply without localhyperlink
        // leaves it empty after a successful query.
        portal_ = std::move(parsed);
    }
    Finish(CHANNEL_READY);
}

void CNvrDevice::RunDiscoverCameras() {
    std::string reply;
    if (!Fetch(targets::kCameraDiscovery, reply))
        return;
    // The reply is converted from device text before splitting, so each entry is stored already
    // converted.
    ReplyParser parser(FromDeviceText(reply));
    // Lines beyond kMaxCameraEntries are dropped; entries past count stay as DiscoverCameras
    // emptied them.
    const int count = std::min(parser.SplitLines("\r\n"), kMaxCameraEntries);
    {
        std::lock_guard lock(resultsMutex_);
        for (int i = 0; i < count; ++i)
            cameraEntries_[static_cast<size_t>(i)] = parser.ValueAt(i);
        // The cursor and the count are reset together under the lock, so a reader never pairs a
        // new count with an old cursor.
        cameraCursor_ = 0;
        cameraCount_.store(count, std::memory_order_release);
    }
    Finish(CHANNEL_READY);
}

void CNvrDevice::RunSetCameraAdminPassword() {
    std::string reply;
    if (!Fetch(targets::CameraAdminPassword(newAdminPassword_), reply))
        return;
    // The camera echoes the password it took: anything else means it did not take ours.
    if (reply.find("AdminPassword=" + ToDeviceText(newAdminPassword_)) != std::string::npos)
        Finish(CHANNEL_READY);
    else
        Finish(CHANNEL_FAILED, "the camera did not confirm the new password");
}

void CNvrDevice::RunCheckCameraLogin() {
    std::string reply;
    // Any successful fetch of the user list counts as a working login; the body is not read.
    if (Fetch(targets::kCameraUserList, reply))
        Finish(CHANNEL_READY);
}

bool CNvrDevice::CloudSignUp(std::string_view cloudHost, const cloud::Account& account) {
    Cancel();
    JoinWorker();
    // The inputs are stored before the host check; a refused host sets lastError_ and starts
    // nothing.
    cloudAccount_ = account;
    if (!cloud::IsCloudHostName(cloudHost)) {
        RefuseCloudHost(cloudHost);
        return false;
    }
    // Port 0 and an empty login: the account goes into the form RunCloudCommand builds, not into a
    // device login.
    return StartCommand(kCloudSignUp, cloudHost, 0, "", "", kRegistrationTimeoutMs, true);
}

bool CNvrDevice::CloudSignIn(std::string_view cloudHost, std::string_view email,
                             std::string_view password) {
    Cancel();
    JoinWorker();
    cloudAccount_ = cloud::Account{};
    cloudAccount_.email = email;
    cloudAccount_.password = password;
    if (!cloud::IsCloudHostName(cloudHost)) {
        RefuseCloudHost(cloudHost);
        return false;
    }
    return StartCommand(kCloudSignIn, cloudHost, 0, "", "", kRegistrationTimeoutMs, true);
}

bool CNvrDevice::CloudAddDevice(std::string_view cloudHost, std::string_view deviceNumber,
                                std::string_view adminPassword, std::string_view dfp) {
    Cancel();
    JoinWorker();
    cloudBinding_ = {std::string(deviceNumber), std::string(adminPassword), std::string(dfp)};
    if (!cloud::IsCloudHostName(cloudHost)) {
        RefuseCloudHost(cloudHost);
        return false;
    }
    return StartCommand(kCloudAddDevice, cloudHost, 0, "", "", kRegistrationTimeoutMs, true);
}

void CNvrDevice::RefuseCloudHost(std::string_view cloudHost) {
    std::lock_guard lock(resultsMutex_);
    lastError_ = "the recorder named no usable cloud host (\"" + std::string(cloudHost) + "\")";
}

std::string CNvrDevice::CloudCookie() const {
    std::lock_guard lock(resultsMutex_);
    return cloudCookie_;
}

void CNvrDevice::RunCloudCommand() {
    // Cleared first, so a refusal from an earlier request is not reported for this one.
    certificateRefused_.store(false, std::memory_order_release);
    // The error count read here feeds the request builder and JudgeReply, whose result becomes the
    // next count.
    const int count = errCount_.load(std::memory_order_acquire);
    cloud::FormRequest request;
    cloud::Kind kind = cloud::Kind::Bind;
    switch (code_) {
    case kCloudSignUp:
        kind = cloud::Kind::SignUp;
        request = cloud::SignUpRequest(cloudAccount_, count);
        break;
    case kCloudSignIn:
        kind = cloud::Kind::SignIn;
        request = cloud::SignInRequest(cloudAccount_.email, cloudAccount_.password, count);
        break;
    // The default covers kCloudAddDevice: a bind that sends the cookie saved by an earlier sign-up
    // or sign-in.
    default:
        request = cloud::BindRequest(cloudBinding_, CloudCookie(), count);
        break;
    }
    std::string reply;
    bool ok = http_.PostForm(request.path, request.headers, request.body);
    if (ok) {
        std::vector<char> buffer(kReplyCapacity - 1);
        size_t n = 0;
        while ((ok = http_.ReadAvailable(buffer.data(), buffer.size(), n)) && n > 0)
            reply.append(buffer.data(), std::min(n, kReplyCapacity - 1 - reply.size()));
    }
    if (!ok) {
        certificateRefused_.store(http_.CertificateRefused(), std::memory_order_release);
        Finish(CHANNEL_FAILED, http_.ErrorText().empty() ? "the request failed" : http_.ErrorText());
        return;
    }
    // An error page is never a success, whatever words it holds: the service's answer is then
    // its status ("500 Internal Server Error"), judged and shown like any refusal.
    int status = 0;
    if (!http_.QueryStatusCode(status) || status < 200 || status >= 300) {
        const std::string line = http_.StatusLine();
        const size_t space = line.find(' ');
        // The reply becomes the status line without its protocol token: "HTTP/1.1 500 Internal
        // Server Error" gives "500 Internal Server Error".
        reply = space == std::string::npos ? line : line.substr(space + 1);
    }
    // The reply is cut at its first NUL byte, if it has one.
    reply.resize(::strnlen(reply.data(), reply.size()));
    std::string cookie;
    std::string setCookie;
    // Only sign-up and sign-in replies set the cookie; without one, the saved cookie stays.
    const bool hasCookie = kind != cloud::Kind::Bind && http_.QuerySetCookie(setCookie) &&
                           cloud::CookieValue(setCookie, cloud::kCookieName, cookie);
    {
        std::lock_guard lock(resultsMutex_);
        cloudReply_ = reply;
        if (hasCookie)
            cloudCookie_ = cookie;
    }
    errCount_.store(cloud::JudgeReply(kind, reply, count), std::memory_order_release);
    // Ready means the exchange took place; whether the service accepted it is held in errCount_
    // and cloudReply_.
    Finish(CHANNEL_READY);
}
