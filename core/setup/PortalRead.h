// The recorder's cloud values ("/config/myquenorportal") read through the host's controller, as
// the camera page does before the cloud page and as the command-line tool does.
#pragma once

#include "core/setup/RecorderLogin.h"

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

class CNvrDevice;

struct PortalValues {
    std::string status, access, portalUrl, portalNumber, portalDfp, model, localLink;
};

// The controller's joined text (seven values split at "&"); nullopt for "-1", empty text or a
// text without the seven parts.
std::optional<PortalValues> ParsePortalSummary(std::string_view joined);

struct PortalTiming {
    std::chrono::milliseconds retryPause{600};
    std::chrono::milliseconds poll{500};
    int polls = 30;
};

// The one reader of the portal values, for the camera page's Next, the cloud commands and
// setup: asks once (once more after a pause when the command could not start), polls while it
// runs, and gives the values only from a done reply (2xx with portal values in it).
std::optional<PortalValues> ReadPortal(CNvrDevice& device, const RecorderLogin& login,
                                       std::stop_token stop, PortalTiming timing = {});
