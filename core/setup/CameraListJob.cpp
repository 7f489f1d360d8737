/*
 * Runs the recorder's camera scan. It waits a settle time, starts discovery, polls the device
 * state until it leaves waiting, then drains the entries into a CameraList. Once a request has
 * been waited on, the device command is stopped before returning.
 */
#include "core/setup/CameraListJob.h"

#include "core/discovery/CommandChannel.h"
#include "core/net/NvrDevice.h"
#include "core/platform/SleepUnlessStopped.h"
#include "core/setup/CameraLine.h"

std::optional<CameraList> RunCameraListJob(CNvrDevice& device, const RecorderLogin& recorder,
                                           std::stop_token stop, CameraListTiming timing) {
    if (!SleepUnlessStopped(stop, timing.settle))
        return std::nullopt;
    auto start = [&] {
        return device.DiscoverCameras(recorder.host, recorder.port, recorder.user,
                                      recorder.password);
    };
    auto wait = [&] {
        for (int i = 0; i < timing.maxPolls && device.State() == CHANNEL_WAITING; ++i)
            if (!SleepUnlessStopped(stop, timing.pollInterval))
                break;
        return device.State();
    };
    // A failed start is retried once after another settle. The retry's result is not checked: wait
    // reads whatever state the device reports.
    if (!start()) {
        if (!SleepUnlessStopped(stop, timing.settle))
            return std::nullopt;
        start();
    }
    const int state = wait();
    // A stop, or a request still waiting after maxPolls (60 × 500 ms by default), yields nothing
    // rather than a partial list.
    if (stop.stop_requested() || state == CHANNEL_WAITING) {
        device.StopCommand();
        return std::nullopt;
    }
    CameraList list;
    // Any final state other than ready still returns a list, with answered false and no cameras.
    list.answered = state == CHANNEL_READY;
    if (list.answered) {
        // Entries are read until an empty one comes back. Lines ParseCameraLine rejects are
        // skipped.
        for (std::string line = device.NextCameraEntry(); !line.empty();
             line = device.NextCameraEntry())
            if (auto camera = ParseCameraLine(line))
                list.cameras.push_back(std::move(*camera));
    }
    device.StopCommand();
    return list;
}
