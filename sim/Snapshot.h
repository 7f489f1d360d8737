// Camera pictures: a JPEG whose content changes over time (moving colour bands, a moving
// block and a clock), so a preview that refreshes shows it refreshing.
#pragma once

#include <string>

namespace sim {

// Encodes one frame for the given moment (milliseconds since the simulator started).
// Returns an empty string when encoding fails.
std::string makeSnapshotJpeg(int width, int height, int quality, long long ms,
                             const std::string& caption);

} // namespace sim
