// Widget tests run in the machine's own network namespace: their recorder search gets no
// adapters, so no page they open can broadcast on a real network.
#pragma once

#include "core/discovery/DeviceSearch.h"

inline DeviceSearchOptions NoNetwork() {
    DeviceSearchOptions o;
    o.adapters = [] { return std::vector<std::string>{}; };
    return o;
}
