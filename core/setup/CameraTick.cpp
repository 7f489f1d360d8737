/*
 * Chooses what a click on an empty tick box does. The checks run in order: the limit, a known
 * non-empty password, the verified flag, a missing password with an account, and otherwise a
 * prompt for the existing password.
 */
#include "core/setup/CameraTick.h"

TickDecision DecideTick(const CameraRecord& camera, bool passwordKnown, int tickedCount) {
    // The limit comes first, so even a verified camera is refused once 16 are ticked.
    if (tickedCount >= kMaxTickedCameras)
        return TickDecision::Refuse;
    if (passwordKnown && !camera.password.empty())
        return TickDecision::TickNow;
    if (camera.verified)
        return TickDecision::TickNow;
    if (camera.password.empty() && !camera.account.empty())
        return TickDecision::Create;
    return TickDecision::Enter;
}

bool PasswordKnownAtListing(const CameraRecord& camera) {
    return camera.verified == 1 || camera.account == "admin";
}
