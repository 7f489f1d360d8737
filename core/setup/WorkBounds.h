// How long each piece of device work may take as a whole, whoever runs it: the pages' waiting
// panels give up after these, and the command line and `setup` hold their commands and steps
// to them through a Deadline (core/platform). They bound the whole exchange, not the silence
// between bytes, so a device that sends a byte a second cannot stretch them.
#pragma once

#include <chrono>

namespace bounds {
using std::chrono::seconds;

inline constexpr seconds kZoneList{12};       // read the zone list (the zone page's panel)
inline constexpr seconds kZoneSave{12};       // write a zone and read it back
inline constexpr seconds kStorageRead{12};    // the drive bays and the data-match flag
// A format may take hours on large drives: what ends a stuck one is its progress standing still
// for FormatTiming::stallLimit (10 minutes), each poll bounded on its own. This outer bound
// only catches what nothing else would; it is far beyond any real format.
inline constexpr seconds kFormat{std::chrono::hours(48)};
inline constexpr seconds kPicture{12};        // one camera picture
inline constexpr seconds kCameraList{40};     // the recorder's camera list
inline constexpr seconds kCameraCheck{40};    // one camera's password check or set-up
inline constexpr seconds kCameraChanges{600}; // adds and deletes of one run (the camera panel)
inline constexpr seconds kPortal{40};         // the registration read and its polls
inline constexpr seconds kCloud{90};          // a cloud sign-in or sign-up sequence
inline constexpr seconds kPassword{30};       // the login probe and the password exchange
inline constexpr seconds kRequest{30};        // one request of `get`

// The waiting panel's tick: a bound divided by it is the panel's tick limit.
inline constexpr std::chrono::milliseconds kTick{100};
} // namespace bounds
