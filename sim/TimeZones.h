// The recorder's time-zone table: the list it serves for "/config/timezonelist?language=N".
#pragma once

#include <string>

namespace sim {

int timeZoneCount();
// Zone names of one language number (unknown numbers get English), joined with ";" and
// entity-escaped, behind the 13-character preamble "timezonelist=".
std::string timeZoneListBody(int language);
// Plain (unescaped) name of zone number n (1-based) in English; empty when out of range.
std::string timeZoneName(int n);

} // namespace sim
