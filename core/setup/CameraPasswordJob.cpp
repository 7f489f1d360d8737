/*
 * Checks or sets a camera's admin password over the discovery account commands or over HTTP,
 * chosen by the protocol type. RunCameraPasswordCheck first stops at any address whyRefused
 * objects to, then dispatches. Each path starts one request, polls up to maxPolls times, and maps
 * the final state and status to an outcome. RunCameraPasswordJob reduces that outcome to a bool.
 */
#include "core/setup/CameraPasswordJob.h"

#include "core/discovery/CommandChannel.h"
#include "core/discovery/DeviceSearch.h"
#include "core/net/NvrDevice.h"
#include "core/platform/SleepUnlessStopped.h"
#include "core/setup/CameraAddress.h"
#include "core/setup/CameraLine.h"

namespace {
constexpr const char* kCameraUser = "admin";

using Outcome = CameraPasswordOutcome;

Outcome OverAccountCommands(CameraPasswordMode mode, const CameraRecord& camera,
                         const std::string& host, const std::string& password,
                         const CDeviceSearch& search, CommandChannel& channel,
                         std::stop_token stop, const CameraPasswordTiming& timing) {
    // The adapter is the one whose search saw this host. With none, or when its channel will not
    // open, nothing is sent.
    const int adapter = search.FindByAddress(host);
    if (adapter < 0 || !channel.OpenChannel(search.AdapterAddress(adapter)))
        return Outcome::NoAnswer;
    const bool verify = mode == CameraPasswordMode::Verify;
    // Create sends the camera's reported password as the old one and `password` as the new one.
    const bool sent =
        verify ? channel.VerifyAccount(host, camera.mac, kCameraUser, password, timing.udpPort)
               : channel.SetAccountPassword(host, camera.mac, kCameraUser, camera.password,
                                            password, timing.udpPort);
    if (!sent)
        return Outcome::NoAnswer;
    // Polls until the summary turns nonzero, a stop is requested, or maxPolls runs out (120 × 100
    // ms by default).
    for (int i = 0; i < timing.maxPolls; ++i) {
        const int summary = verify ? channel.VerifySummary() : channel.SetSummary();
        if (summary != 0 || !SleepUnlessStopped(stop, timing.pollInterval))
            break;
    }
    const int state = channel.State();
    // A ready verify counts only when the result is 1; a ready create is accepted as it is.
    if (state == CHANNEL_READY)
        return !verify || channel.Result() == 1 ? Outcome::Accepted : Outcome::Refused;
    // Once the request is out, FAILED is the camera's own negative answer.
    if (state == CHANNEL_FAILED)
        return Outcome::Refused;
    return Outcome::NoAnswer;
}

Outcome OverHttp(CameraPasswordMode mode, const CameraRecord& camera, const std::string& host,
              const std::string& password, const CDeviceSearch& search, CNvrDevice& device,
              std::stop_token stop, const CameraPasswordTiming& timing) {
    // The port of the camera's own search record wins; an address with a port names it too.
    int port = search.GetHttpPort(search.FindByMac(camera.mac));
    if (port == 0)
        port = SplitCameraAddress(camera.address).port;
    auto start = [&] {
        return mode == CameraPasswordMode::Verify
                   ? device.CheckCameraLogin(host, port, kCameraUser, password)
                   : device.SetCameraAdminPassword(host, port, kCameraUser, camera.password,
                                                   password);
    };
    auto wait = [&] {
        for (int i = 0; i < timing.maxPolls && device.State() == CHANNEL_WAITING; ++i)
            if (!SleepUnlessStopped(stop, timing.pollInterval))
                break;
        return device.State();
    };
    if (!start())
        return Outcome::NoAnswer;
    const int state = wait();
    // LastStatus is read only for a finished request. One still waiting counts as status 0.
    const int status = state == CHANNEL_WAITING ? 0 : device.LastStatus();
    // The command is stopped before the outcome is chosen, so it ends on every path after a
    // successful start.
    device.StopCommand();
    if (state == CHANNEL_READY)
        return Outcome::Accepted;
    if (status == 0)
        return Outcome::NoAnswer; // still waiting after the last poll, or no reply at all
    // A create's reply without the new password in it is a refusal too.
    if (status == 401 || status == 403 || (status / 100 == 2))
        return Outcome::Refused;
    // Any other non-zero status, such as 404 or 500, is the camera's own error.
    return Outcome::Failed;
}
} // namespace

bool RunCameraPasswordJob(CameraPasswordMode mode, const CameraRecord& camera,
                          const std::string& password, const CDeviceSearch& search,
                          CNvrDevice& device, std::stop_token stop,
                          CameraPasswordTiming timing) {
    // The timing is taken by value, so it is moved on.
    return RunCameraPasswordCheck(mode, camera, password, search, device, stop,
                                  std::move(timing)) == CameraPasswordOutcome::Accepted;
}

CameraPasswordOutcome RunCameraPasswordCheck(CameraPasswordMode mode, const CameraRecord& camera,
                                             const std::string& password,
                                             const CDeviceSearch& search, CNvrDevice& device,
                                             std::stop_token stop,
                                             CameraPasswordTiming timing) {
    // Only the host part is checked and targeted. A port written in the address is dropped here.
    const std::string host = SplitCameraAddress(camera.address).host;
    // Any non-empty reason stops the job before anything is sent.
    if (!timing.whyRefused(host).empty())
        return CameraPasswordOutcome::NotAllowed;
    if (UsesDiscoveryProtocol(camera))
        return OverAccountCommands(mode, camera, host, password, search, device.Channel(), stop,
                                   timing);
    return OverHttp(mode, camera, host, password, search, device, stop, timing);
}
