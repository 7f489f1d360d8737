// What Next on the camera page does on the recorder: remove the cameras it had that the user
// left unticked, add the ticked ones. A run keeps which changes succeeded, so trying again after
// a failure repeats only the failed ones.
#pragma once

#include "core/net/CameraRecord.h"
#include "core/setup/RecorderLogin.h"

#include <chrono>
#include <stop_token>
#include <vector>

class CNvrDevice;

struct CameraChange {
    enum Kind { Delete, Add } kind = Add;
    int record = 0; // index into the camera list; also the avdevid of a delete without a slot
    bool done = false;
    int slot = -1; // a delete's avdevid when the plan knows (or guesses) it; an add's once done
    bool dropped = false; // an add given up (DropAdd): done with, never sent
    int Target() const { return slot >= 0 ? slot : record; }
};

// Deletes (for records the recorder has, "1" in their added flag, that are not selected) and
// adds (selected records), in list order, each record's delete before its add.
std::vector<CameraChange> PlanCameraChanges(const std::vector<CameraRecord>& cameras);

struct CameraChangeTiming {
    std::chrono::milliseconds gap{100};        // before each record
    std::chrono::milliseconds pollInterval{50};
    int maxPolls = 300;
    std::chrono::milliseconds afterDelete{1000}; // the recorder settles after a delete
    std::chrono::milliseconds afterCommand{800};
};

class CameraChangeRun {
public:
    // `firstNumber` is the avdevid of the first add: 0 when the list holds every camera the
    // recorder keeps (the page's case), the count of cameras it keeps already when only new ones
    // are added beside them (so they are not overwritten).
    explicit CameraChangeRun(std::vector<CameraRecord> cameras, int firstNumber = 0);
    // Adds into the given slots instead (CameraTable.h chooses them): the n-th add that succeeds
    // takes addSlots[n]; an add with no slot left fails without a request.
    CameraChangeRun(std::vector<CameraRecord> cameras, std::vector<int> addSlots);
    // Runs a plan made elsewhere (CameraPagePlan.h): its deletes name their slots.
    CameraChangeRun(std::vector<CameraRecord> cameras, std::vector<CameraChange> plan,
                    std::vector<int> addSlots);

    // Runs every change not yet done. An add's avdevid is `firstNumber` plus the number of
    // cameras added so far (earlier runs included), or the next of `addSlots`: a failed add
    // takes no number. Returns the changes still failing.
    std::vector<CameraChange> Run(CNvrDevice& device, const RecorderLogin& recorder,
                                  std::stop_token stop, CameraChangeTiming timing = {});

    // The user gave up on adding this record (unticked it after its add failed): its add is
    // dropped from the run, without taking a number.
    void DropAdd(int record);
    // The records whose add is still to be done.
    std::vector<int> PendingAdds() const;

    const std::vector<CameraChange>& Changes() const { return changes_; }
    // The changes the recorder took since the last call (each handed out once; dropped adds
    // are not among them).
    std::vector<CameraChange> TakeNewlyDone();
    const std::vector<CameraRecord>& Cameras() const { return cameras_; }
    int Added() const { return added_; }

private:
    bool RunOne(CNvrDevice& device, const RecorderLogin& recorder, const CameraChange& change,
                std::stop_token stop, const CameraChangeTiming& timing);

    std::vector<CameraRecord> cameras_;
    std::vector<CameraChange> changes_;
    int Slot(int n) const;

    int firstNumber_ = 0;
    std::vector<int> addSlots_; // empty (and not explicit): numbered from firstNumber_
    bool explicitSlots_ = false;  // the adds have these slots and no others
    int added_ = 0;
    std::vector<bool> taken_; // which changes TakeNewlyDone has handed out
};
