// The request targets the wizard sends to recorders and cameras, built exactly as the devices
// expect them. Text values pass through EscapeQueryValue (device encoding, and %XX only for the
// characters that would otherwise change the request); numbers are plain decimal.
#pragma once

#include <string>
#include <string_view>

namespace targets {
// Recorder commands run by the device controller.
std::string FormatStorage(int storageId, int partition, int fileSystem);
std::string FormatRaid(int raidType);
inline constexpr const char* kFormatPoll = "/config/storageformatpoll";
// `accountBase64` and `passwordBase64` are already Base64; their "=" padding stays raw.
std::string AddCamera(int cameraId, std::string_view name, std::string_view hostName,
                      std::string_view hostId, int protocolType, std::string_view accountBase64,
                      std::string_view passwordBase64, std::string_view brand,
                      std::string_view product);
std::string DeleteCamera(int cameraId);
std::string RegStatus(int status);
inline constexpr const char* kPortal = "/config/myquenorportal";
std::string SendRegInfo(std::string_view email, std::string_view password);
inline constexpr const char* kCameraDiscovery = "/config/myquenordiscovery";

// Camera commands.
std::string CameraAdminPassword(std::string_view newPassword);
inline constexpr const char* kCameraUserList = "/userlist.cgi?";
inline constexpr const char* kCameraSnapshot = "/image/jpeg.cgi";

// Requests pages send with their own client.
std::string StorageInfo(int storageId);
inline constexpr const char* kDataMatch = "/config/datamatch";
std::string TimeZoneList(int language);
inline constexpr const char* kDateTime = "/config/datetime";
std::string SetTimeZone(int zone);
inline constexpr const char* kManualRecord = "/config/manrecord?record=1";
inline constexpr const char* kRegInfo = "/config/myquenorreginfo";
std::string SetRegInfo(std::string_view email, std::string_view password);
} // namespace targets
