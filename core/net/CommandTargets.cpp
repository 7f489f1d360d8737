/*
 * Builds the request targets (path plus query string) for recorder and camera commands by plain
 * string concatenation. Integers go through N as unsigned-style decimal text and every text value
 * goes through S, which applies EscapeQueryValue. Each function is stateless and independent, and
 * parameters appear in the order written here. The caller sends the returned string over its own
 * connection.
 */
#include "core/net/CommandTargets.h"

#include "core/codec/QueryEscape.h"

namespace targets {
namespace {
// std::to_string gives plain decimal with a leading '-' for negatives and no padding, so 7 becomes
// "7" and -3 becomes "-3".
std::string N(int value) { return std::to_string(value); }
std::string S(std::string_view value) { return EscapeQueryValue(value); }
} // namespace

// For example, FormatStorage(1, 2, 0) yields "/config/storageformat?storageid=1&partition=2&fs=0".
std::string FormatStorage(int storageId, int partition, int fileSystem) {
    return "/config/storageformat?storageid=" + N(storageId) + "&partition=" + N(partition) +
           "&fs=" + N(fileSystem);
}

std::string FormatRaid(int raidType) { return "/config/storageformat?raid=" + N(raidType); }

std::string AddCamera(int cameraId, std::string_view name, std::string_view hostName,
                      std::string_view hostId, int protocolType, std::string_view accountBase64,
                      std::string_view passwordBase64, std::string_view brand,
                      std::string_view product) {
    // protocol is always 1 here; only protocoltype follows the argument.
    return "/config/addavdev?avdevid=" + N(cameraId) + "&avdevname=" + S(name) +
           "&hostname=" + S(hostName) + "&hostid=" + S(hostId) + "&protocol=1&protocoltype=" +
           N(protocolType) + "&account=" + S(accountBase64) + "&pass=" + S(passwordBase64) +
           "&brand=" + S(brand) + "&product=" + S(product);
}

std::string DeleteCamera(int cameraId) { return "/config/delavdev?avdevid=" + N(cameraId); }

std::string RegStatus(int status) { return "/config/myquenorregstatus?status=" + N(status); }

std::string SendRegInfo(std::string_view email, std::string_view password) {
    return "/config/myquenorreginfo?email=" + S(email) + "&password=" + S(password) +
           "&status=1";
}

std::string CameraAdminPassword(std::string_view newPassword) {
    // The account id is always admin and ConfigReboot is always No; only the password varies.
    return "/system.cgi?AdminID=admin&AdminPassword=" + S(newPassword) + "&ConfigReboot=No";
}

std::string StorageInfo(int storageId) { return "/config/storageinfo?storageid=" + N(storageId); }

std::string TimeZoneList(int language) { return "/config/timezonelist?language=" + N(language); }

std::string SetTimeZone(int zone) { return "/config/datetime?timezone=" + N(zone); }

std::string SetRegInfo(std::string_view email, std::string_view password) {
    // Carries the same three parameters as SendRegInfo, but with status first, so equal inputs
    // give two different strings.
    return "/config/myquenorreginfo?status=1&email=" + S(email) + "&password=" + S(password);
}
} // namespace targets
