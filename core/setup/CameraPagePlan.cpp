/*
 * Turns the page's ticks into a plan of deletes and adds with slots, and notes in the wizard data
 * what a run achieved. PlanCameraPage first gives each held camera a slot, known or guessed. It
 * then lists deletes for unticked held cameras and adds for ticked unheld ones, and picks add
 * slots clear of every slot taken. NoteCameraRun reads the run's newly done changes into the
 * summary lists and the known slots.
 */
#include "core/setup/CameraPagePlan.h"

#include "core/setup/CameraTable.h"
#include "core/wizard/WizardData.h"

#include <algorithm>
#include <cctype>
#include <set>

bool OnRecorder(const CameraRecord& camera) {
    // Any '1' anywhere in the flag counts as held.
    return camera.addedFlag.find('1') != std::string::npos;
}

std::string CameraSlotKey(const CameraRecord& camera) {
    if (camera.mac.empty())
        return camera.address;
    // Lower-casing makes "AA:BB" and "aa:bb" the same key.
    std::string key = camera.mac;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

CameraPagePlan PlanCameraPage(const std::vector<CameraRecord>& cameras,
                              const std::map<std::string, int>& known) {
    CameraPagePlan plan;
    std::set<int> taken; // slots a held camera sits in or may sit in
    for (const auto& [key, slot] : known)
        taken.insert(slot);
    std::vector<int> slotOf(cameras.size(), -1);
    int guess = 0;
    for (size_t i = 0; i < cameras.size(); ++i) {
        if (!OnRecorder(cameras[i]))
            continue;
        if (auto it = known.find(CameraSlotKey(cameras[i])); it != known.end()) {
            slotOf[i] = it->second;
            continue;
        }
        // Guesses climb from 0 past known slots and past earlier guesses. With known slots {0, 2},
        // three unknown held cameras get 1, 3 and 4.
        while (taken.count(guess))
            ++guess;
        slotOf[i] = guess;
        taken.insert(guess++);
    }
    // A held camera left ticked, or an unheld one left unticked, produces no change.
    for (size_t i = 0; i < cameras.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool held = OnRecorder(cameras[i]);
        if (held && !cameras[i].selected) {
            plan.removals.push_back(index);
            CameraChange change{CameraChange::Delete, index};
            change.slot = slotOf[i];
            plan.changes.push_back(change);
        } else if (!held && cameras[i].selected) {
            plan.adds.push_back(index);
        }
    }
    // Adds are appended after every delete, so deletes run first. An add's slot stays -1 here.
    for (int record : plan.adds)
        plan.changes.push_back({CameraChange::Add, record});
    // Ask for more than needed and pass over every slot a held camera may be in, guessed or known.
    const int wanted = static_cast<int>(plan.adds.size());
    // With held cameras in slots {0, 1, 2} and 2 adds, this asks for 5 slots, gets 12, 11, 10, 9,
    // 8, and keeps 12 and 11. It keeps fewer than wanted when the table runs out.
    for (int slot : ChooseNewCameraSlots(cameras, wanted + static_cast<int>(taken.size())))
        if (!taken.count(slot) && static_cast<int>(plan.addSlots.size()) < wanted)
            plan.addSlots.push_back(slot);
    return plan;
}

std::string CameraNames(const std::vector<CameraRecord>& cameras, const std::vector<int>& records) {
    std::string out;
    for (int record : records) {
        // Indexes outside the list are skipped.
        if (record < 0 || static_cast<size_t>(record) >= cameras.size())
            continue;
        const CameraRecord& c = cameras[static_cast<size_t>(record)];
        out += (out.empty() ? "" : "\n") + c.model + " (" + c.address + ")";
    }
    return out;
}

void NoteCameraRun(CameraChangeRun& run, CWizardData& data, const std::vector<int>& notHeld) {
    for (const CameraChange& change : run.TakeNewlyDone()) {
        // A change of a record read back as not held is skipped. TakeNewlyDone has already handed
        // it out, so it is not noted by a later call either.
        if (std::find(notHeld.begin(), notHeld.end(), change.record) != notHeld.end())
            continue;
        const CameraRecord& camera = run.Cameras()[static_cast<size_t>(change.record)];
        const std::string name = CameraNames(run.Cameras(), {change.record});
        auto& added = data.camerasAdded;
        if (change.kind == CameraChange::Add) {
            // An add stores the run's slot under the camera's key and lists its name once.
            data.cameraSlots[CameraSlotKey(camera)] = change.slot;
            if (std::find(added.begin(), added.end(), name) == added.end())
                added.push_back(name);
            continue;
        }
        // A removal forgets the slot. A camera added earlier in this wizard only leaves the added
        // list; any other camera joins the removed list once.
        data.cameraSlots.erase(CameraSlotKey(camera));
        auto& removed = data.camerasRemoved;
        if (auto it = std::find(added.begin(), added.end(), name); it != added.end())
            added.erase(it);
        else if (std::find(removed.begin(), removed.end(), name) == removed.end())
            removed.push_back(name);
    }
}
