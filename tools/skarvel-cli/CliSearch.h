// Runs one recorder search to its end, as the wizard's selection page does.
#pragma once

#include "core/discovery/DeviceSearch.h"

// Starts a search and waits for it (up to 7 s). False when the probe could not be sent or the
// search did not complete.
bool RunSearchToEnd(CDeviceSearch& search);
