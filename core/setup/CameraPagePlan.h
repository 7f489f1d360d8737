// What Next on the camera page is to do on the recorder. The recorder's list says which of the
// cameras it sees it holds; those are shown ticked. Ticking one that is not held adds it;
// unticking one that is held removes it, and only after the person has confirmed the removal by
// name (RemovalNames). A held camera left ticked is left alone: adding it again would take a
// slot of its own beside the one it has.
//
// Slots: the recorder never says in which slot (avdevid) a camera sits. The ones this wizard put
// there it remembers (`known`, by MAC); the others it takes to sit where the camera page writes
// them, from slot 0 upward in the order the recorder lists them, passing over the slots it
// knows. New cameras go where ChooseNewCameraSlots puts them, never into a slot a held camera
// may sit in. Every change is read back afterwards; a removal aimed at a wrong guess shows there.
#pragma once

#include "core/net/CameraRecord.h"
#include "core/setup/CameraChanges.h"

#include <map>
#include <string>
#include <vector>

// True when the recorder lists the camera as one it holds.
bool OnRecorder(const CameraRecord& camera);

// The key the known slots are kept under: the MAC in lower case, the address when there is none.
std::string CameraSlotKey(const CameraRecord& camera);

struct CameraPagePlan {
    std::vector<CameraChange> changes; // removals first (their slots set), then adds
    std::vector<int> addSlots;         // for the adds, in order (CameraChangeRun)
    std::vector<int> removals;         // records to remove, in list order
    std::vector<int> adds;             // records to add, in list order
};

// `cameras[i].selected` is the tick of row i. `known` maps CameraSlotKey to the slot this wizard
// put the camera in.
CameraPagePlan PlanCameraPage(const std::vector<CameraRecord>& cameras,
                              const std::map<std::string, int>& known);

struct CWizardData;
// Notes in `data` what a run did (again after each try: nothing is noted twice): the slot of every
// camera it added (by CameraSlotKey), and the cameras added and removed for the summary. A camera
// added earlier in this wizard and now removed drops out of the added ones instead. Changes of the
// records in `notHeld` (the list read back shows them not done) are left out.
void NoteCameraRun(CameraChangeRun& run, CWizardData& data, const std::vector<int>& notHeld = {});

// "model (address)", one per line, for the removal question and failure reports.
std::string CameraNames(const std::vector<CameraRecord>& cameras, const std::vector<int>& records);
