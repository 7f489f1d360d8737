#include "core/setup/CameraPasswordJob.h"

#include "core/discovery/CommandChannel.h"
#include "core/discovery/DeviceSearch.h"
#include "core/net/NvrDevice.h"
#include "core/platform/SleepUnlessStopped.h"
#include "core/setup/CameraAddress.h"
#include "core/setup/CameraLine.h"

namespace {
constexpr const char* kCameraUser = "admin";

bool OverAccountCommands(CameraPasswordMode mode, const CameraRecord& camera,
                         const std::string& host, const std::string& password,
                         const CDeviceSearch& search, CommandChannel& channel,
                         std::stop_token stop, const CameraPasswordTiming& timing) {
    const int adapter = search.FindByAddress(host);
    if (adapter < 0 || !channel.OpenChannel(search.AdapterAddress(adapter)))
        return false;
    const bool verify = mode == CameraPasswordMode::Verify;
    const bool sent =
        verify ? channel.VerifyAccount(host, camera.mac, kCameraUser, password, timing.udpPort)
               : channel.SetAccountPassword(host, camera.mac, kCameraUser, camera.password,
                                            password, timing.udpPort);
    if (!sent)
        return false;
    for (int i = 0; i < timing.maxPolls; ++i) {
        const int summary = verify ? channel.VerifySummary() : channel.SetSummary();
        if (summary != 0 || !SleepUnlessStopped(stop, timing.pollInterval))
            break;
    }
    if (channel.State() != CHANNEL_READY)
        return false;
    return verify ? channel.Result() == 1 : true;
}

bool OverHttp(CameraPasswordMode mode, const CameraRecord& camera, const std::string& host,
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
        return false;
    const int state = wait();
    device.StopCommand();
    return state == CHANNEL_READY;
}
} // namespace

bool RunCameraPasswordJob(CameraPasswordMode mode, const CameraRecord& camera,
                          const std::string& password, const CDeviceSearch& search,
                          CNvrDevice& device, std::stop_token stop,
                          CameraPasswordTiming timing) {
    const std::string host = SplitCameraAddress(camera.address).host;
    if (!timing.whyRefused(host).empty())
        return false;
    if (UsesDiscoveryProtocol(camera))
        return OverAccountCommands(mode, camera, host, password, search, device.Channel(), stop,
                                   timing);
    return OverHttp(mode, camera, host, password, search, device, stop, timing);
}
