// What a click on an empty tick box of the camera list leads to.
#pragma once

#include "core/net/CameraRecord.h"

enum class TickDecision {
    Refuse,  // the limit of ticked cameras is reached
    TickNow, // a working password is known already
    Create,  // the camera has no password yet: ask for a new one
    Enter,   // ask for the camera's existing password
};

constexpr int kMaxTickedCameras = 16;

// `passwordKnown` is the row's flag (verified, or reported with the "admin" account).
TickDecision DecideTick(const CameraRecord& camera, bool passwordKnown, int tickedCount);

// The row's preview flag when it is first listed.
bool PasswordKnownAtListing(const CameraRecord& camera);
