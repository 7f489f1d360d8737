// The recorder's camera table as far as it can be known from outside. The recorder never reads
// its table out: it tells only, through its discovery list, which of the cameras it sees right
// now it holds ("1" in the added flag), not in which slot (avdevid), and nothing of a camera it
// holds but cannot see (switched off, moved). An add names a slot and replaces whatever sits in
// it, so a slot is a guess that must stay clear of every camera the recorder may hold.
//
// Where cameras sit: the camera page writes its list from slot 0 upward and a removal leaves a
// hole, so cameras put there by the page (seen or not) sit low, at slots up to the number the
// table ever held. The slots near the top are used by nothing but these adds.
//
// The rule: new cameras go from the top of the table down, kCameraTableTop first, and below as
// many slots again as the recorder lists cameras as added (those may be ours from an earlier
// run, sitting at the top). So no camera the page placed and no camera the recorder lists, in
// a table of fewer than kCameraTableTop - added - new entries, is ever written over, and a
// recorder that holds a camera at 1 and one it cannot see at 3 keeps both. What stays unknown
// is a camera an earlier run of ours put near the top that the recorder no longer lists; that is
// why every add is read back (ChangesHeld).
#pragma once

#include "core/net/CameraRecord.h"
#include "core/setup/CameraTick.h"

#include <string>
#include <vector>

// The highest slot we use: the last of the 16 cameras a recorder takes (the page lets no more
// be ticked). A higher number could be refused by the recorder outright.
inline constexpr int kCameraTableTop = kMaxTickedCameras - 1;

// The slots for `count` new cameras beside a recorder whose discovery list is `listed`, in the
// order they are to be used; fewer when the table has no more room above slot 0.
std::vector<int> ChooseNewCameraSlots(const std::vector<CameraRecord>& listed, int count);

// True when `list` shows `camera` (same MAC, or same address when either has no MAC) as added.
bool ListedAsAdded(const std::vector<CameraRecord>& list, const CameraRecord& camera);

// What a fresh discovery list says after a run of adds: `kept` the cameras the recorder listed as
// added before, `added` the ones the run added. The names (model and MAC) of those `after` does
// not show as added: a kept one was written over or dropped, an added one did not hold.
struct CameraReadBack {
    std::vector<const CameraRecord*> lost;    // kept before, no longer added
    std::vector<const CameraRecord*> missing; // added by the run, not shown as added
};
CameraReadBack ChangesHeld(const std::vector<CameraRecord>& kept,
                           const std::vector<CameraRecord>& added,
                           const std::vector<CameraRecord>& after);

// The page's run, read back: the records of `cameras` whose change `after` does not show (a
// selected one not listed as added, one the recorder had and the person unticked still listed
// as added), as indexes into `cameras`. A camera that vanished from the list counts as not
// added: what cannot be read is not done.
std::vector<int> SelectionNotHeld(const std::vector<CameraRecord>& cameras,
                                  const std::vector<CameraRecord>& after);
