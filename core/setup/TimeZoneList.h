// The recorder's own list of time zones, as its time-zone list reply carries it, and which entry
// the page shows for the zone number the recorder reports.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMaxTimeZones = 200;
inline constexpr int kTimeZonePrefixLength = 13; // "timezonelist="

// Replaces &amp; &lt; &gt; &#35; &quot; &#40; &#41; in one pass: the text a replacement
// produces is never read again, so "&amp;lt;" becomes "&lt;". Anything else stays as it is.
std::string DecodeZoneEntities(std::string_view text);

// The zone names of a UTF-8 reply body: entities decoded, the first 13 characters dropped, the
// rest split at ";" in order (a line end after the last name is not part of it), at most 200.
std::vector<std::string> ParseTimeZoneList(std::string_view body);

// The list index to show for the recorder's 1-based zone number, or -1 when the number names
// no entry (0, negative, or beyond the list): then no zone counts as chosen.
int ShownZoneIndex(int zoneNumber, int entryCount);
