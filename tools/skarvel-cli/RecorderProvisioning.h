// One recorder of a set-up plan: password, time zone, drives, cameras and cloud, in that order,
// each through the core unit its page runs and with that unit's own time-outs. A step that finds
// the recorder already as the plan asks is skipped with the reason; a dry run reads what it must
// and changes nothing.
//
// Run() blocks and belongs to one worker thread; Snapshot() may be called from any thread.
#pragma once

#include "core/net/NvrDevice.h"
#include "core/setup/FormatRun.h"
#include "core/setup/ProvisionPlan.h"
#include "core/setup/RecorderLogin.h"

#include <array>
#include <mutex>
#include <stop_token>
#include <string>

class CDeviceSearch;

enum class StepStatus { Pending, Running, Done, Skipped, Planned, Failed, NotRun };
const char* StepStatusName(StepStatus status);

enum Step { kPasswordStep, kZoneStep, kDisksStep, kCamerasStep, kCloudStep, kStepCount };
const char* StepName(int step);

struct StepResult {
    StepStatus status = StepStatus::Pending;
    std::string why; // device text in it is raw: escape before it reaches a terminal
};

struct RecorderSnapshot {
    std::array<StepResult, kStepCount> steps;
    std::string detail; // what the running step is doing now
    int formatPercent = -1;
};

class RecorderProvisioning {
public:
    RecorderProvisioning(const ProvisionPlan& plan, std::string address, std::string mac,
                         const CDeviceSearch& search, bool dryRun);

    void Run(std::stop_token stop);
    // Before the run: one account command to see that something answers at the address. A
    // recorder that does not is abandoned here, so a list of phantoms costs one reply time-out
    // per batch of probes run side by side, not a worker's full wait each. False when abandoned.
    bool Reach(std::stop_token stop);
    // For a recorder the plan names that the search did not find: every step is marked as not
    // run, and a later Run() does nothing.
    void Abandon(const std::string& why, const std::string& later = "the recorder was not found");

    RecorderSnapshot Snapshot() const;
    const std::string& Address() const { return address_; }
    const std::string& Mac() const { return mac_; }

private:
    struct Outcome {
        StepStatus status;
        std::string why;
        bool unreachable = false; // the recorder stopped answering: later steps are not run
    };

    // One step within its overall bound (a Deadline under `stop`): a recorder that drips its
    // replies fails the step on time instead of holding the run.
    Outcome RunStep(int step, std::stop_token stop);
    Outcome RunStepWithin(int step, std::stop_token stop);
    Outcome Password(std::stop_token stop);
    Outcome TimeZone(std::stop_token stop);
    Outcome Disks(std::stop_token stop);
    Outcome Cameras(std::stop_token stop);
    Outcome Cloud(std::stop_token stop);

    void SetDetail(std::string detail);
    void Finish(int step, StepStatus status, std::string why);

    const ProvisionPlan& plan_;
    const std::string address_, mac_;
    const CDeviceSearch& search_;
    const bool dryRun_;
    RecorderLogin login_;
    // One controller per recorder for the whole run, as the page host keeps one: what it learnt
    // of the recorder (Digest) carries over from step to step.
    CNvrDevice device_;
    bool notBlank_ = false; // set by the password step for a blank_only plan
    bool abandoned_ = false; // set before any worker starts
    FormatProgress format_;
    std::atomic<bool> formatting_{false};

    mutable std::mutex mutex_; // steps_ and detail_
    std::array<StepResult, kStepCount> steps_;
    std::string detail_;
};
