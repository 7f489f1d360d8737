/*
 * Turns a camera list into ordered add and delete commands and carries them out on a recorder, one
 * at a time. CameraChangeRun owns the cameras, the plan and the slot numbering. Run walks the
 * plan, skips changes already done, and issues each remaining command through RunOne, which waits
 * for the device to leave CHANNEL_WAITING. Run can be called again to retry the failures. added_
 * counts successful adds and chooses the next slot. TakeNewlyDone reports each finished change
 * once, and DropAdd withdraws an add that has not run.
 */
#include "core/setup/CameraChanges.h"

#include "core/discovery/CommandChannel.h"
#include "core/net/NvrDevice.h"
#include "core/net/ReplyParser.h"
#include "core/platform/SleepUnlessStopped.h"

std::vector<CameraChange> PlanCameraChanges(const std::vector<CameraRecord>& cameras) {
    std::vector<CameraChange> plan;
    for (size_t i = 0; i < cameras.size(); ++i) {
        const CameraRecord& camera = cameras[i];
        const int index = static_cast<int>(i);
        // A camera already flagged as added gets a Delete only if it is unselected. A selected
        // camera gets only an Add.
        if (camera.addedFlag.find('1') != std::string::npos && !camera.selected)
            plan.push_back({CameraChange::Delete, index});
        if (camera.selected)
            plan.push_back({CameraChange::Add, index});
    }
    return plan;
}

CameraChangeRun::CameraChangeRun(std::vector<CameraRecord> cameras, int firstNumber)
    : cameras_(std::move(cameras)), changes_(PlanCameraChanges(cameras_)),
      firstNumber_(firstNumber) {}

CameraChangeRun::CameraChangeRun(std::vector<CameraRecord> cameras, std::vector<int> addSlots)
    : cameras_(std::move(cameras)), changes_(PlanCameraChanges(cameras_)),
      addSlots_(std::move(addSlots)) {}

CameraChangeRun::CameraChangeRun(std::vector<CameraRecord> cameras, std::vector<CameraChange> plan,
                                 std::vector<int> addSlots)
    : cameras_(std::move(cameras)), changes_(std::move(plan)), addSlots_(std::move(addSlots)),
      explicitSlots_(true) {}

// Without a slot list and outside an explicit plan, numbers run on from firstNumber_: 5 and n = 2
// give 7. Otherwise the n-th listed slot is used, or -1 once the list is exhausted.
int CameraChangeRun::Slot(int n) const {
    if (addSlots_.empty() && !explicitSlots_)
        return firstNumber_ + n;
    return n < static_cast<int>(addSlots_.size()) ? addSlots_[static_cast<size_t>(n)] : -1;
}

std::vector<CameraChange> CameraChangeRun::Run(CNvrDevice& device, const RecorderLogin& recorder,
                                               std::stop_token stop,
                                               CameraChangeTiming timing) {
    std::vector<CameraChange> failed;
    for (CameraChange& change : changes_) {
        if (change.done)
            continue;
        // This is read before RunOne, and added_ does not change until RunOne succeeds, so both
        // use the same slot.
        const int number = Slot(added_);
        // If a stop arrives during the gap, RunOne is not called and the change counts as failed.
        // Otherwise done takes RunOne's result.
        if (!SleepUnlessStopped(stop, timing.gap) ||
            !(change.done = RunOne(device, recorder, change, stop, timing))) {
            failed.push_back(change);
            continue;
        }
        if (change.kind != CameraChange::Add)
            continue;
        change.slot = number; // where it now sits
        ++added_;
        // The add wrote over that slot. A delete of it that failed is still reported for this
        // run, but not tried again: it would now remove the camera just added.
        for (CameraChange& other : changes_)
            if (other.kind == CameraChange::Delete && other.Target() == number)
                other.done = true;
    }
    return failed;
}

std::vector<CameraChange> CameraChangeRun::TakeNewlyDone() {
    // Grows taken_ to match the plan, with new entries not yet taken.
    taken_.resize(changes_.size(), false);
    std::vector<CameraChange> out;
    for (size_t i = 0; i < changes_.size(); ++i)
        if (changes_[i].done && !changes_[i].dropped && !taken_[i]) {
            taken_[i] = true;
            out.push_back(changes_[i]);
        }
    return out;
}

void CameraChangeRun::DropAdd(int record) {
    for (CameraChange& change : changes_)
        if (change.kind == CameraChange::Add && change.record == record && !change.done)
            change.done = change.dropped = true;
    // No longer wanted on the recorder: what is read back afterwards must not expect it.
    if (record >= 0 && static_cast<size_t>(record) < cameras_.size())
        cameras_[static_cast<size_t>(record)].selected = 0;
}

// Failed adds remain pending here. Dropped ones are excluded because DropAdd marks them done.
std::vector<int> CameraChangeRun::PendingAdds() const {
    std::vector<int> out;
    for (const CameraChange& change : changes_)
        if (change.kind == CameraChange::Add && !change.done)
            out.push_back(change.record);
    return out;
}

bool CameraChangeRun::RunOne(CNvrDevice& device, const RecorderLogin& recorder,
                             const CameraChange& change, std::stop_token stop,
                             const CameraChangeTiming& timing) {
    const CameraRecord& camera = cameras_[static_cast<size_t>(change.record)];
    bool started = false;
    if (change.kind == CameraChange::Delete) {
        started = device.DeleteCamera(recorder.host, recorder.port, recorder.user,
                                      recorder.password, change.Target());
    } else {
        // An add with no slot left fails without contacting the device.
        if (Slot(added_) < 0)
            return false;
        CNvrDevice::CameraToAdd add;
        add.cameraId = Slot(added_);
        add.name = camera.model;
        add.hostName = camera.address;
        add.hostId = camera.mac;
        add.protocolType = ReplyParser::ParseNumber(camera.protocolType);
        add.account = "admin";
        add.password = camera.password;
        add.brand = camera.brand;
        add.product = camera.model;
        started = device.AddCamera(recorder.host, recorder.port, recorder.user,
                                   recorder.password, add);
    }
    if (!started)
        return false;
    // Polls at most maxPolls times while the command is still waiting. A stop ends the polling
    // early.
    for (int i = 0; i < timing.maxPolls && device.State() == CHANNEL_WAITING; ++i)
        if (!SleepUnlessStopped(stop, timing.pollInterval))
            break;
    // Only CHANNEL_READY counts as success. A command still waiting after the polls, or any other
    // state, is a failure.
    const bool done = device.State() == CHANNEL_READY;
    if (done && change.kind == CameraChange::Delete)
        SleepUnlessStopped(stop, timing.afterDelete);
    // Every started command is stopped before the next one, whatever its outcome, followed by the
    // afterCommand pause.
    device.StopCommand();
    SleepUnlessStopped(stop, timing.afterCommand);
    return done;
}
