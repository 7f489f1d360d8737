/*
 * Picks slots for new cameras from the top of the table, and compares discovery lists before and
 * after a run. Records match by MAC ignoring case, or by exact address when either lacks a MAC.
 * Any '1' in the added flag means held.
 */
#include "core/setup/CameraTable.h"

#include <algorithm>
#include <cctype>

namespace {
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsAdded(const CameraRecord& c) { return c.addedFlag.find('1') != std::string::npos; }

bool SameCamera(const CameraRecord& a, const CameraRecord& b) {
    if (!a.mac.empty() && !b.mac.empty())
        return Lower(a.mac) == Lower(b.mac);
    // Two records that both lack an address never match.
    return !a.address.empty() && a.address == b.address;
}
} // namespace

std::vector<int> ChooseNewCameraSlots(const std::vector<CameraRecord>& listed, int count) {
    const int held = static_cast<int>(std::count_if(listed.begin(), listed.end(), IsAdded));
    std::vector<int> slots;
    // Starts at kCameraTableTop minus the held count. With top 15, 3 held and count 2, this gives
    // 12 and 11. It stops below 0, so a large held count returns fewer slots.
    for (int slot = kCameraTableTop - held; slot >= 0 && static_cast<int>(slots.size()) < count;
         --slot)
        slots.push_back(slot);
    return slots;
}

bool ListedAsAdded(const std::vector<CameraRecord>& list, const CameraRecord& camera) {
    return std::any_of(list.begin(), list.end(), [&](const CameraRecord& c) {
        return IsAdded(c) && SameCamera(c, camera);
    });
}

CameraReadBack ChangesHeld(const std::vector<CameraRecord>& kept,
                           const std::vector<CameraRecord>& added,
                           const std::vector<CameraRecord>& after) {
    CameraReadBack r;
    // The results point into `kept` and `added`, and stay valid only while those vectors are
    // unchanged.
    for (const CameraRecord& c : kept)
        if (!ListedAsAdded(after, c))
            r.lost.push_back(&c);
    for (const CameraRecord& c : added)
        if (!ListedAsAdded(after, c))
            r.missing.push_back(&c);
    return r;
}

std::vector<int> SelectionNotHeld(const std::vector<CameraRecord>& cameras,
                                  const std::vector<CameraRecord>& after) {
    std::vector<int> out;
    for (size_t i = 0; i < cameras.size(); ++i) {
        const CameraRecord& c = cameras[i];
        const bool wanted = c.selected != 0;
        if (!wanted && !IsAdded(c))
            continue; // never on the recorder and not wanted there: nothing to check
        // A ticked camera must now show as added, and an unticked held one must not. Any mismatch,
        // including a camera absent from `after`, is reported.
        if (ListedAsAdded(after, c) != wanted)
            out.push_back(static_cast<int>(i));
    }
    return out;
}
