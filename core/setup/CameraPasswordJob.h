// Checks or sets a camera's administrator password on the camera itself: over the discovery
// protocol's account commands (through the adapter that saw the camera) for cameras that speak
// it, over HTTP ("/userlist.cgi", "/system.cgi") otherwise. Runs on the camera page's worker.
#pragma once

#include "core/discovery/SecretTarget.h"
#include "core/net/CameraRecord.h"

#include <chrono>
#include <stop_token>
#include <string>

class CDeviceSearch;
class CNvrDevice;

enum class CameraPasswordMode { Verify, Create };

struct CameraPasswordTiming {
    std::chrono::milliseconds pollInterval{100};
    int maxPolls = 120;
    int udpPort = 62976;
    SecretTargetRule whyRefused = [](const std::string& a) { return WhyNoSecretTo(a); };
};

// How a check or change ended, as the person is to be told.
enum class CameraPasswordOutcome {
    Accepted,   // the camera took the password
    Refused,    // it answered: wrong password, or it did not take the new one
    NoAnswer,   // no reply in time (or the connection went): not a judgement of the password
    Failed,     // it answered with an error of its own
    NotAllowed, // nothing was sent: no password may go to its address (SecretTarget.h)
};

// `password` is the typed one (verify) or the new one (create; the camera's reported password is
// the old one).
CameraPasswordOutcome RunCameraPasswordCheck(CameraPasswordMode mode, const CameraRecord& camera,
                                             const std::string& password,
                                             const CDeviceSearch& search, CNvrDevice& device,
                                             std::stop_token stop,
                                             CameraPasswordTiming timing = {});

// The same, true only when the camera accepted the password.
bool RunCameraPasswordJob(CameraPasswordMode mode, const CameraRecord& camera,
                          const std::string& password, const CDeviceSearch& search,
                          CNvrDevice& device, std::stop_token stop,
                          CameraPasswordTiming timing = {});
