/*
 * Carries out a setup plan on one recorder in five steps run in a fixed order, each under its own
 * time bound, and keeps a status and a reason for every step. Run walks the steps and Finish
 * stores each result under mutex_. Snapshot copies those results, plus the current detail text,
 * under the same lock, and reads format progress only while an atomic flag is set. The password
 * step gates the rest: if it fails, or any step finds the recorder silent, every later step
 * becomes NotRun. A blank_only plan that meets a recorder with a password set skips them instead.
 * Reach can abandon a recorder before Run, which then does nothing. A dry run still reads and
 * checks but returns Planned where it would write.
 */
#include "tools/skarvel-cli/RecorderProvisioning.h"

#include "core/discovery/CommandChannel.h"
#include "core/discovery/DeviceSearch.h"
#include "core/discovery/SecretTarget.h"
#include "core/setup/CameraAddress.h"
#include "core/net/CloudProtocol.h"
#include "core/net/HttpGet.h"
#include "core/net/NvrDevice.h"
#include "core/platform/Deadline.h"
#include "core/setup/CameraChanges.h"
#include "core/setup/CameraListJob.h"
#include "core/setup/CameraPasswordJob.h"
#include "core/setup/CameraTable.h"
#include "core/setup/CameraTick.h"
#include "core/setup/CloudInfoJob.h"
#include "core/setup/CloudRegistration.h"
#include "core/setup/DiskPageRules.h"
#include "core/setup/LoginProbe.h"
#include "core/setup/RecorderPasswordJob.h"
#include "core/setup/StorageWatch.h"
#include "core/setup/TimeZoneJob.h"
#include "core/setup/WorkBounds.h"

#include <algorithm>
#include <cctype>

namespace {
// std::tolower is given an unsigned char value, because passing a negative char is undefined. Only
// single bytes are lowered, so non-ASCII text is compared as it stands.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// This is a case-insensitive substring test, so an empty `part` matches any text.
bool Contains(const std::string& text, const std::string& part) {
    return Lower(text).find(Lower(part)) != std::string::npos;
}

// The 1-based number of the zone the plan names, or 0 with `why` set.
int ChooseZone(const ProvisionPlan& plan, const std::vector<std::string>& zones,
               std::string& why) {
    const int count = static_cast<int>(zones.size());
    // TimeZone returns early unless the plan sets a zone number or a zone name, so one of them is
    // always present here. A number wins and is not checked against the names: 5 against a list of
    // 3 zones fails.
    if (plan.zoneNumber) {
        if (*plan.zoneNumber > count) {
            why = "zone " + std::to_string(*plan.zoneNumber) + " is not in the recorder's list of " +
                  std::to_string(count);
            return 0;
        }
        return *plan.zoneNumber;
    }
    // A name equal to an entry wins; otherwise it must be part of exactly one entry.
    for (int i = 0; i < count; ++i)
        if (Lower(zones[static_cast<size_t>(i)]) == Lower(*plan.zoneName))
            return i + 1;
    // An exact case-insensitive match returns before this point. Otherwise "tokyo" found inside
    // one entry returns that entry's number, while finding it inside two entries is an error.
    std::vector<int> hits;
    for (int i = 0; i < count; ++i)
        if (Contains(zones[static_cast<size_t>(i)], *plan.zoneName))
            hits.push_back(i + 1);
    if (hits.size() == 1)
        return hits[0];
    if (hits.empty()) {
        why = "no zone of the recorder's list contains \"" + *plan.zoneName + "\"";
    } else {
        // At most three of the matching zone names are listed: five hits give three names followed
        // by "; ...".
        why = "\"" + *plan.zoneName + "\" is part of " + std::to_string(hits.size()) + " zones:";
        for (size_t i = 0; i < hits.size() && i < 3; ++i)
            why += (i ? "; " : " ") + zones[static_cast<size_t>(hits[i] - 1)];
        if (hits.size() > 3)
            why += "; ...";
    }
    return 0;
}

// Used only in messages. Any layout other than the three RAID-page ones, Standard included, reads
// as "standard drives".
std::string LayoutName(DiskLayout layout) {
    switch (layout) {
    case DiskLayout::Jbod:
        return "JBOD";
    case DiskLayout::Raid0:
        return "RAID 0";
    case DiskLayout::Raid1:
        return "RAID 1";
    default:
        return "standard drives";
    }
}

// The plan's entry for a camera the recorder lists, if the plan wants it.
const PlanCamera* PlanEntryFor(const ProvisionPlan& plan, const CameraRecord& camera) {
    // With allCameras set, every listed camera maps to the one shared cameraDefaults entry.
    // Otherwise the first plan entry matching by MAC or by exact model wins. The camera's MAC is
    // lowered before the comparison but the plan's is not, so only a lower-case plan MAC can
    // match.
    if (plan.allCameras)
        return &plan.cameraDefaults;
    for (const PlanCamera& wanted : plan.cameras)
        if ((!wanted.mac.empty() && Lower(camera.mac) == wanted.mac) ||
            (!wanted.model.empty() && camera.model == wanted.model))
            return &wanted;
    return nullptr;
}

std::string CameraName(const CameraRecord& c) {
    // The MAC is preferred as the identifier; the address is used only when the recorder reports
    // no MAC.
    return c.model + " " + (c.mac.empty() ? c.address : c.mac);
}
} // namespace

// These are the status strings used in the report. Planned appears as "would".
const char* StepStatusName(StepStatus status) {
    switch (status) {
    case StepStatus::Pending:
        return "pending";
    case StepStatus::Running:
        return "running";
    case StepStatus::Done:
        return "done";
    case StepStatus::Skipped:
        return "skipped";
    case StepStatus::Planned:
        return "would";
    case StepStatus::Failed:
        return "failed";
    case StepStatus::NotRun:
        return "not_run";
    }
    return "?";
}

const char* StepName(int step) {
    // Entry i is the report key for step i. An index outside 0..kStepCount-1 gives "?".
    static const char* kNames[kStepCount] = {"password", "time_zone", "disks", "cameras", "cloud"};
    return step >= 0 && step < kStepCount ? kNames[step] : "?";
}

RecorderProvisioning::RecorderProvisioning(const ProvisionPlan& plan, std::string address,
                                           std::string mac, const CDeviceSearch& search,
                                           bool dryRun)
    : plan_(plan), address_(std::move(address)), mac_(std::move(mac)), search_(search),
      dryRun_(dryRun) {
    // The HTTP port comes from the recorder's own search record.
    const int record = search_.FindByMac(mac_);
    login_.host = address_;
    // The search record's HTTP port is used only when the record found for this MAC carries the
    // same address. Otherwise the port is 0, which Cloud turns into port 80. Login always uses the
    // admin account with the plan's password, unless a dry-run Password step clears it.
    login_.port = record >= 0 && search_.GetAddressText(record) == address_
                      ? search_.GetHttpPort(record)
                      : 0;
    login_.user = "admin";
    login_.password = plan_.adminPassword;
}

namespace {
// A whole step's bound: the sum of the bounds of the exchanges it may run (a camera step checks
// at most 16 cameras, one at a time).
std::chrono::seconds StepBound(int step) {
    // For example, the cameras step allows two camera-list reads, sixteen camera checks and one
    // change run. An unknown step gets a single request's bound.
    switch (step) {
    case kPasswordStep:
        return bounds::kPassword;
    case kZoneStep:
        return bounds::kZoneList + bounds::kZoneSave;
    case kDisksStep:
        return bounds::kStorageRead + bounds::kFormat;
    case kCamerasStep:
        return 2 * bounds::kCameraList + 16 * bounds::kCameraCheck + bounds::kCameraChanges;
    case kCloudStep:
        return bounds::kPortal + bounds::kCloud;
    }
    return bounds::kRequest;
}
} // namespace

RecorderProvisioning::Outcome RecorderProvisioning::RunStep(int step, std::stop_token stop) {
    // The deadline's token fires on whichever comes first, the step's bound or the caller's stop.
    const Deadline deadline(StepBound(step), stop);
    Outcome out = RunStepWithin(step, deadline.Token());
    // Only a failed step gets the timeout note. A step that ended Done or Skipped after its bound
    // passed is reported as it ended.
    if (deadline.Passed() && out.status == StepStatus::Failed)
        out.why +=
            " (the step did not end within " + std::to_string(StepBound(step).count()) + " s)";
    return out;
}

RecorderProvisioning::Outcome RecorderProvisioning::RunStepWithin(int step, std::stop_token stop) {
    switch (step) {
    case kPasswordStep:
        return Password(stop);
    case kZoneStep:
        return TimeZone(stop);
    case kDisksStep:
        return Disks(stop);
    case kCamerasStep:
        return Cameras(stop);
    case kCloudStep:
        return Cloud(stop);
    }
    // Reached only for a step number outside the five.
    return {StepStatus::Failed, "no such step"};
}

void RecorderProvisioning::Run(std::stop_token stop) {
    // abandoned_ is set by Abandon, usually through Reach, and Abandon has already filled in every
    // step.
    if (abandoned_)
        return; // its report already says why
    std::string abandon; // why the remaining steps are not run
    for (int step = 0; step < kStepCount; ++step) {
        // Stop is checked only between steps; a running step sees it through its own token. Once
        // `abandon` is set it stays, and the first reason given wins.
        if (stop.stop_requested() && abandon.empty())
            abandon = "the run was interrupted";
        if (!abandon.empty()) {
            Finish(step, StepStatus::NotRun, abandon);
            continue;
        }
        // notBlank_ is set by the password step under blank_only. The later steps are then
        // reported Skipped for the same reason, not NotRun.
        if (notBlank_) {
            Finish(step, StepStatus::Skipped, "the recorder has a password already (blank_only)");
            continue;
        }
        {
            // Running is set under the lock so that Snapshot never copies a half-written step.
            std::lock_guard lock(mutex_);
            steps_[static_cast<size_t>(step)].status = StepStatus::Running;
        }
        Outcome out = RunStep(step, stop);
        Finish(step, out.status, out.why);
        // Any step that finds the recorder silent ends the run for this recorder. A failed
        // password step does too, because every later step logs in with the plan's password.
        if (out.unreachable)
            abandon = "the recorder stopped answering";
        else if (step == kPasswordStep && out.status == StepStatus::Failed)
            abandon = "the recorder's password is not the plan's";
    }
    // Finish clears the detail after each step; this clears it once more when no step ran at all.
    SetDetail({});
}

// Probes the recorder's account command before Run. It returns true when the probe got an answer,
// and also when it failed because of a stop request, so an interrupted run is not blamed on the
// device. It returns false when the recorder was already abandoned or did not answer, marking it
// abandoned in the second case.
bool RecorderProvisioning::Reach(std::stop_token stop) {
    if (abandoned_)
        return false;
    CommandChannel channel;
    const LoginProbeOutcome probe = RunLoginProbe(address_, mac_, search_, channel, stop);
    channel.CloseChannel();
    if (!probe.reportError || stop.stop_requested())
        return true;
    // The channel's last error is read after CloseChannel, so it must survive closing the channel.
    const std::string why = channel.LastError();
    Abandon(why.empty() ? "no answer to the account command" : why, "the recorder did not answer");
    return false;
}

// The password step carries the real reason and the later steps carry the short `later` text.
// Setting abandoned_ makes any later Run return at once.
void RecorderProvisioning::Abandon(const std::string& why, const std::string& later) {
    abandoned_ = true;
    Finish(kPasswordStep, StepStatus::Failed, why);
    for (int step = kPasswordStep + 1; step < kStepCount; ++step)
        Finish(step, StepStatus::NotRun, later);
}

RecorderSnapshot RecorderProvisioning::Snapshot() const {
    RecorderSnapshot s;
    {
        std::lock_guard lock(mutex_);
        s.steps = steps_;
        s.detail = detail_;
    }
    // The acquire load pairs with the release stores in Disks, so progress is reported only while
    // a format is in flight.
    if (formatting_.load(std::memory_order_acquire))
        s.formatPercent = format_.percent.load();
    return s;
}

void RecorderProvisioning::SetDetail(std::string detail) {
    std::lock_guard lock(mutex_);
    detail_ = std::move(detail);
}

void RecorderProvisioning::Finish(int step, StepStatus status, std::string why) {
    std::lock_guard lock(mutex_);
    steps_[static_cast<size_t>(step)] = {status, std::move(why)};
    detail_.clear();
}

RecorderProvisioning::Outcome RecorderProvisioning::Password(std::stop_token stop) {
    SetDetail("asking whether the password is blank");
    CommandChannel probeChannel;
    const LoginProbeOutcome probe = RunLoginProbe(address_, mac_, search_, probeChannel, stop);
    probeChannel.CloseChannel();
    if (probe.reportError)
        return {StepStatus::Failed, "no answer to the account command", true};
    // Only a probe result of exactly 1 means the blank password was accepted; any other value is
    // treated as a password already set.
    const bool blank = probe.blankAccepted == 1;
    if (plan_.blankOnly && !blank) {
        notBlank_ = true;
        return {StepStatus::Skipped, "the recorder has a password already (blank_only)"};
    }
    // In a dry run the blank password is not replaced, so later read-only steps must log in blank,
    // as the recorder still expects. A recorder that is not blank is still checked against the
    // plan's password in a dry run, because Enter changes nothing.
    if (blank && dryRun_) {
        login_.password.clear(); // what the dry run's reads must use
        return {StepStatus::Planned, "set the admin password"};
    }
    SetDetail(blank ? "setting the admin password" : "checking the admin password");
    CommandChannel channel;
    const PasswordJobResult r =
        RunPasswordJob(blank ? PasswordMode::Create : PasswordMode::Enter, address_, mac_,
                       "admin", plan_.adminPassword, search_, channel, stop);
    // The timeout state is read before the channel is closed, and is kept for the late-answer
    // check below.
    const bool unanswered = channel.State() == CHANNEL_TIMEOUT;
    channel.CloseChannel();
    // An outcome of 0 is success. Create makes the step Done; Enter only confirms the existing
    // password, so the step is Skipped.
    if (r.outcome == 0)
        return blank ? Outcome{StepStatus::Done, "admin password set"}
                     : Outcome{StepStatus::Skipped, "the admin password is already the plan's"};
    if (blank && unanswered && !stop.stop_requested()) {
        // A busy recorder may take the password and answer too late: ask it, with the new one.
        SetDetail("asking whether the new password was taken");
        CommandChannel check;
        const PasswordJobResult taken = RunPasswordJob(PasswordMode::Enter, address_, mac_, "admin",
                                                       plan_.adminPassword, search_, check, stop);
        const bool silent = check.State() == CHANNEL_TIMEOUT;
        check.CloseChannel();
        // If the recheck answers but refuses the password, control falls through to the plain
        // failure messages below.
        if (taken.outcome == 0)
            return {StepStatus::Done, "admin password set (its answer came late; the recorder "
                                      "accepts the new one)"};
        // Not confirmed either way: failed, since nothing says it holds the plan's password, but
        // not "did not take", which may be false and would send someone to reset a good recorder.
        if (silent)
            return {StepStatus::Failed, "no answer whether the recorder took the new password; "
                                        "try the plan's password, then a blank one"};
    }
    // Marking the outcome unreachable makes Run use "stopped answering" as the reason for the
    // later steps, instead of the password reason.
    if (r.error == PasswordJobError::Unreachable)
        return {StepStatus::Failed, "the recorder could not be addressed", true};
    return {StepStatus::Failed, blank ? "the recorder did not take the new password"
                                      : "the recorder refused the plan's password"};
}

RecorderProvisioning::Outcome RecorderProvisioning::TimeZone(std::stop_token stop) {
    if (!plan_.zoneNumber && !plan_.zoneName)
        return {StepStatus::Skipped, "the plan leaves the time zone"};
    SetDetail("reading the zone list");
    // The list read and the save each get their own bound, and both together fit within the step's
    // bound.
    const Deadline listDeadline(bounds::kZoneList, stop);
    const TimeZoneLoad load = LoadTimeZones(login_, plan_.zoneLanguage, listDeadline.Token());
    // A failed list read is treated as an unreachable recorder, which ends the run for it.
    if (!load.ok)
        return {StepStatus::Failed,
                listDeadline.Passed() ? "no zone list within " + listDeadline.BoundText()
                                      : "no answer to the zone list",
                true};
    if (load.zones.empty())
        return {StepStatus::Failed, "the recorder answered without a zone list"};
    std::string why;
    const int wanted = ChooseZone(plan_, load.zones, why);
    if (wanted == 0)
        return {StepStatus::Failed, why};
    const std::string name =
        "zone " + std::to_string(wanted) + " (" + load.zones[static_cast<size_t>(wanted - 1)] + ")";
    // The recorder's current zone uses the same 1-based numbering, so an equal number means
    // nothing needs writing.
    if (load.zoneNumber == wanted)
        return {StepStatus::Skipped, "already " + name};
    if (dryRun_)
        return {StepStatus::Planned, "set " + name};
    SetDetail("writing " + name);
    const Deadline saveDeadline(bounds::kZoneSave, stop);
    const TimeZoneSaveResult saved = SaveTimeZone(login_, wanted, saveDeadline.Token());
    switch (saved.outcome) {
    case TimeZoneSave::Saved:
        return {StepStatus::Done, name};
    case TimeZoneSave::Refused:
        return {StepStatus::Failed, name + " refused: 400 Bad Request"};
    case TimeZoneSave::Failed:
        break;
    }
    // A passed deadline during the save is treated as the recorder going silent.
    if (saveDeadline.Passed())
        return {StepStatus::Failed,
                "no answer within " + saveDeadline.BoundText() + " while writing " + name, true};
    // Only silence means the recorder stopped answering; an error status or another zone read
    // back is this step's failure, and the later steps may still go on.
    return {StepStatus::Failed, "writing " + name + ": " + saved.why, saved.silent};
}

RecorderProvisioning::Outcome RecorderProvisioning::Disks(std::stop_token stop) {
    if (plan_.disks == DiskLayout::Leave)
        return {StepStatus::Skipped, "the plan leaves the drives"};
    SetDetail("reading the drive bays");
    HttpGet http;
    const Deadline readDeadline(bounds::kStorageRead, stop);
    // Closing the connection when the read deadline passes or the run stops unblocks ReadStorage.
    // The callback is removed when the lambda returns.
    const StorageSnapshot s = [&] {
        std::stop_callback closeOnStop(readDeadline.Token(), [&http] { http.Close(); });
        return ReadStorage(http, login_, {}, readDeadline.Token());
    }();
    const std::array<bool, 2> mounted = {s.bays[0].mounted, s.bays[1].mounted};
    const bool raid = plan_.disks != DiskLayout::Standard;
    // A read that failed also leaves both bays unmounted, so this one message covers both cases.
    if (MountedCount(mounted) == 0)
        return {StepStatus::Failed, "no hard drive is mounted, or the recorder did not answer"};
    // JBOD, RAID 0 and RAID 1 each need both bays mounted. With Standard, one drive is enough.
    if (raid && MountedCount(mounted) < 2)
        return {StepStatus::Failed, LayoutName(plan_.disks) + " needs both drives; one is mounted"};
    // The recorder's data-match flag says its drives are formatted and hold its recordings.
    // A flag that could not be read may mean just that: no format then.
    if (!s.matchKnown && !plan_.eraseFormatted)
        return {StepStatus::Failed, "the recorder did not say whether its drives hold "
                                    "recordings (erase_formatted is false): not formatted"};
    if (s.match && !plan_.eraseFormatted)
        return {StepStatus::Skipped,
                "the drives are formatted and in use (erase_formatted is false)"};
    // For example, Standard with only bay 2 mounted formats "HDD2", and RAID 1 with both bays
    // mounted formats "HDD1 and HDD2 as RAID 1".
    const std::string which = raid                  ? "HDD1 and HDD2 as " + LayoutName(plan_.disks)
                              : MountedCount(mounted) == 2 ? "HDD1 and HDD2"
                              : mounted[0]          ? "HDD1"
                                                    : "HDD2";
    if (dryRun_)
        return {StepStatus::Planned, "format " + which};
    SetDetail("formatting " + which);
    // The flag is raised before the format starts and lowered after it returns, so Snapshot reads
    // format_ only during the format.
    formatting_.store(true, std::memory_order_release);
    FormatOutcome out;
    if (raid) {
        // Leave and Standard have already been handled by this point, so only the three RAID-page
        // layouts reach this mapping.
        const int type = plan_.disks == DiskLayout::Jbod    ? kRaidJbod
                         : plan_.disks == DiskLayout::Raid0 ? kRaidStripe
                                                            : kRaidMirror;
        out = RunRaidFormat(device_, login_, type, format_, stop);
    } else {
        // One drive is formatted as the format page does it, two as the RAID page's Standard.
        const bool both = MountedCount(mounted) == 2;
        // Two bays keep a file system derived from each bay's current one, while a single bay gets
        // the format page's file system.
        const std::array<int, 2> fs = {
            both ? StandardFileSystem(s.bays[0].fileSystem) : kFormatPageFileSystem,
            both ? StandardFileSystem(s.bays[1].fileSystem) : kFormatPageFileSystem};
        out = RunBayFormat(device_, login_, mounted, fs, format_, stop);
    }
    formatting_.store(false, std::memory_order_release);
    // The checks run in order from most to least severe. A bay that did not finish is checked
    // last, and a finished format must also show every formatted bay done.
    if (out.stillFormatting)
        return {StepStatus::Failed, "Failed to format HDD! The drives still read busy: the "
                                    "recorder goes on formatting, and a new run follows it"};
    if (out.failed)
        return {StepStatus::Failed, "Failed to format HDD!"};
    if (out.followedRunning)
        return {StepStatus::Failed, "the recorder was already formatting: followed that format "
                                    "to its end and did not start " + which + "; run again"};
    // A bay whose command could not start, or whose progress never reached 100, is not ready:
    // it must not be reported as formatted.
    for (int bay = 0; bay < 2; ++bay)
        if ((raid || mounted[static_cast<size_t>(bay)]) && !out.finished[static_cast<size_t>(bay)])
            return {StepStatus::Failed, "HDD" + std::to_string(bay + 1) + " was not formatted"};
    return {StepStatus::Done, "formatted " + which};
}

RecorderProvisioning::Outcome RecorderProvisioning::Cameras(std::stop_token stop) {
    if (!plan_.allCameras && plan_.cameras.empty())
        return {StepStatus::Skipped, "the plan adds no camera"};
    SetDetail("asking for the cameras it sees");
    // A list that was not answered is treated as the recorder going silent.
    const std::optional<CameraList> list = RunCameraListJob(device_, login_, stop);
    if (!list || !list->answered)
        return {StepStatus::Failed, "no answer to the camera list", true};

    std::vector<std::string> problems;
    // Every camera the plan names must match some listed camera. Matches are compared by entry
    // pointer, so the plan entry that PlanEntryFor picks first for a camera is the one that counts
    // as seen.
    for (const PlanCamera& wanted : plan_.cameras) {
        const bool seen = std::any_of(list->cameras.begin(), list->cameras.end(),
                                      [&](const CameraRecord& c) {
                                          return PlanEntryFor(plan_, c) == &wanted;
                                      });
        if (!seen)
            problems.push_back((wanted.mac.empty() ? wanted.model : wanted.mac) +
                               " is not among the recorder's cameras");
    }
    std::vector<std::string> already, planned;
    std::vector<CameraRecord> toAdd;
    for (const CameraRecord& listed : list->cameras) {
        // A '1' anywhere in the added flag marks a camera the recorder has already added. Such
        // cameras are reported, not added again.
        const bool added = listed.addedFlag.find('1') != std::string::npos;
        const PlanCamera* wanted = PlanEntryFor(plan_, listed);
        if (!wanted)
            continue;
        if (added) {
            already.push_back(CameraName(listed));
            continue;
        }
        CameraRecord camera = listed;
        const std::string name = CameraName(camera);
        // The list comes from the recorder: it may name this PC or everyone.
        if (const std::string why = WhyNoSecretTo(SplitCameraAddress(camera.address).host);
            !why.empty()) {
            problems.push_back(name + " not added: " + why);
            continue;
        }
        SetDetail("camera " + name);
        // There are three cases: the recorder already knows a working password; the camera has an
        // account but no password, so the plan's new_password is set (skipped in a dry run); or
        // the plan's password is verified, which happens even in a dry run.
        if (PasswordKnownAtListing(camera) && !camera.password.empty()) {
            // The recorder reports a working admin password: use it as the page does.
        } else if (camera.password.empty() && !camera.account.empty()) {
            if (!wanted->newPassword) {
                problems.push_back(name + " has no password and the plan gives no new_password");
                continue;
            }
            if (!dryRun_ && !RunCameraPasswordJob(CameraPasswordMode::Create, camera,
                                                  *wanted->newPassword, search_, device_, stop)) {
                problems.push_back(name + " did not take the new password");
                continue;
            }
            camera.password = *wanted->newPassword;
        } else {
            if (!wanted->password) {
                problems.push_back(name + " has a password and the plan gives none");
                continue;
            }
            if (!RunCameraPasswordJob(CameraPasswordMode::Verify, camera, *wanted->password,
                                      search_, device_, stop)) {
                problems.push_back(name + " refused the plan's password");
                continue;
            }
            camera.password = *wanted->password;
        }
        // Marking the camera verified and selected puts it into the change run.
        camera.verified = 1;
        camera.selected = 1;
        planned.push_back(name);
        toAdd.push_back(std::move(camera));
    }

    std::vector<std::string> added;
    // A dry run stops at the planned list, and the recorder's camera table is left untouched.
    if (!toAdd.empty() && !dryRun_) {
        SetDetail("adding " + std::to_string(toAdd.size()) + " camera(s)");
        // Only the new cameras go into the run, each into a slot nothing the recorder holds
        // can sit in (CameraTable.h), so nothing it has is deleted or overwritten.
        CameraChangeRun run(toAdd, ChooseNewCameraSlots(list->cameras,
                                                        static_cast<int>(toAdd.size())));
        // failed.record indexes run.Cameras(), the copies handed to the change run.
        for (const CameraChange& failed : run.Run(device_, login_, stop))
            problems.push_back(CameraName(run.Cameras()[static_cast<size_t>(failed.record)]) +
                               " was not added");
        // `sent` holds the changes the run reports done, and `kept` holds the cameras listed as
        // added before the run. The read-back compares both against the new list.
        std::vector<CameraRecord> sent, kept;
        for (const CameraChange& change : run.Changes())
            if (change.done)
                sent.push_back(run.Cameras()[static_cast<size_t>(change.record)]);
        for (const CameraRecord& listed : list->cameras)
            if (listed.addedFlag.find('1') != std::string::npos)
                kept.push_back(listed);
        // An add is done when the recorder lists the camera as added afterwards, and the
        // cameras it had must all still be there.
        SetDetail("reading the cameras back");
        const std::optional<CameraList> after = RunCameraListJob(device_, login_, stop);
        if (!after || !after->answered) {
            problems.push_back("no answer to the camera list after the adds");
        } else {
            const CameraReadBack back = ChangesHeld(kept, sent, after->cameras);
            for (const CameraRecord* c : back.lost)
                problems.push_back(CameraName(*c) + " is no longer listed as added");
            for (const CameraRecord* c : back.missing)
                problems.push_back(CameraName(*c) + " is not listed as added after its add");
            // A camera counts as added only if the list read afterwards shows it added, not merely
            // because its change was reported done.
            for (const CameraRecord& c : sent)
                if (ListedAsAdded(after->cameras, c))
                    added.push_back(CameraName(c));
        }
    }
    auto join = [](const std::vector<std::string>& names) {
        std::string out;
        for (const std::string& n : names)
            out += (out.empty() ? "" : ", ") + n;
        return out;
    };
    // The reason is built in this order: planned, added, already added, then every problem, joined
    // by "; ".
    std::string why;
    auto part = [&why](const std::string& text) { why += (why.empty() ? "" : "; ") + text; };
    if (dryRun_ && !planned.empty())
        part("add " + join(planned));
    if (!added.empty())
        part("added " + join(added));
    if (!already.empty())
        part("already added: " + join(already));
    for (const std::string& p : problems)
        part(p);
    // Any problem fails the step even when some cameras were added. For example, one camera added
    // and one refused gives Failed with both named.
    if (!problems.empty())
        return {StepStatus::Failed, why};
    if (dryRun_ && !planned.empty())
        return {StepStatus::Planned, why};
    if (!added.empty())
        return {StepStatus::Done, why};
    return {StepStatus::Skipped, why.empty() ? "no camera the plan names is in the list" : why};
}

RecorderProvisioning::Outcome RecorderProvisioning::Cloud(std::stop_token stop) {
    if (plan_.cloud == CloudMode::None)
        return {StepStatus::Skipped, "the plan has no cloud registration"};
    SetDetail("reading the cloud values");
    HttpGet http;
    const CloudInfo info = RunCloudInfoJob(device_, http, login_, stop);
    // Values that cannot be read are treated as an unreachable recorder.
    if (info.networkFailed || !info.portalRead)
        return {StepStatus::Failed, "the recorder's cloud values could not be read", true};
    // Either flag equal to "1" means registered. The recorder is never bound again, even when the
    // account differs from the plan's.
    if (info.regStatus == "1" || info.status == "1") {
        std::string why = "already registered";
        if (!info.email.empty())
            why += " to " + info.email;
        if (!info.email.empty() && Lower(info.email) != Lower(plan_.cloudEmail))
            why += ", not the plan's account: left as it is";
        return {StepStatus::Skipped, why};
    }
    if (info.access != "1")
        return {StepStatus::Skipped, "the recorder offers no cloud access"};
    const std::string action = (plan_.cloud == CloudMode::SignUp ? "sign up " : "sign in ") +
                               plan_.cloudEmail + " and bind " + info.number;
    if (dryRun_)
        return {StepStatus::Planned, action};
    CloudRecorder recorder;
    recorder.address = login_.host;
    // Port 0 means the constructor found no matching search record; the cloud calls then use port
    // 80.
    recorder.httpPort = login_.port > 0 ? login_.port : 80;
    recorder.user = login_.user;
    recorder.adminPassword = login_.password;
    const CloudTarget target{info.url, info.number, info.dfp};
    // Each cloud sub-step's name becomes the detail line shown while the step runs.
    const CloudStepReport report = [this](std::string_view step) {
        SetDetail(std::string(step));
    };
    SetDetail(action);
    CloudOutcome out;
    if (plan_.cloud == CloudMode::SignUp) {
        const cloud::Account account{plan_.cloudEmail, plan_.cloudPassword, plan_.cloudPassword,
                                     plan_.firstName, plan_.lastName};
        out = RunCloudSignUp(device_, recorder, target, account, stop, {}, report);
        // One account serves the whole site: the recorders after the first sign in to it.
        if (!out.success && out.errorText.find("SIGNUPERR006") != std::string::npos)
            out = RunCloudSignIn(device_, recorder, target, plan_.cloudEmail, plan_.cloudPassword,
                                 stop, {}, report);
    } else {
        out = RunCloudSignIn(device_, recorder, target, plan_.cloudEmail, plan_.cloudPassword, stop,
                             {}, report);
    }
    // Success is checked first. A refused certificate is reported before a network failure, and
    // anything else shows the cloud's error text.
    if (out.success)
        return {StepStatus::Done, "bound " + info.number + " to " + plan_.cloudEmail};
    if (out.certificateRefused)
        return {StepStatus::Failed, "the cloud's certificate was refused; no password was sent"};
    if (out.networkFailure)
        return {StepStatus::Failed, "Check Network Failed!"};
    return {StepStatus::Failed, "refused: " + out.errorText};
}
