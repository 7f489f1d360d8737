#include "core/codec/Base64.h"
#include "core/net/CommandTargets.h"

#include <gtest/gtest.h>

namespace {
TEST(CommandTargets, NumbersPlainTextEscapedOnlyWhereItWouldChangeTheRequest) {
    const std::pair<std::string, const char*> cases[] = {
        {targets::FormatStorage(1, 2, 3), "/config/storageformat?storageid=1&partition=2&fs=3"},
        {targets::FormatRaid(5), "/config/storageformat?raid=5"},
        {targets::DeleteCamera(7), "/config/delavdev?avdevid=7"},
        {targets::RegStatus(1), "/config/myquenorregstatus?status=1"},
        {targets::StorageInfo(2), "/config/storageinfo?storageid=2"},
        {targets::TimeZoneList(21), "/config/timezonelist?language=21"},
        {targets::SetTimeZone(-3), "/config/datetime?timezone=-3"},
        // Account and password go as Base64 with raw "=" padding; a "+" of Base64 is escaped.
        {targets::AddCamera(0, "DCS 930L", "192.168.0.20:8080", "00:11:22:aa:bb:cc", 1,
                            Base64Encode("admin"), Base64Encode("?\?>"), "Q&R", "M#1"),
         "/config/addavdev?avdevid=0&avdevname=DCS%20930L&hostname=192.168.0.20:8080"
         "&hostid=00:11:22:aa:bb:cc&protocol=1&protocoltype=1&account=YWRtaW4=&pass=Pz8%2B"
         "&brand=Q%26R&product=M%231"},
        // A plus in an e-mail address must not arrive as a blank.
        {targets::SendRegInfo("ann+nvr@example.com", "pa%ss"),
         "/config/myquenorreginfo?email=ann%2Bnvr@example.com&password=pa%25ss&status=1"},
        {targets::SetRegInfo("a@b.c", "x y"),
         "/config/myquenorreginfo?status=1&email=a@b.c&password=x%20y"},
        // A "#" would cut the target short, a "&" would add a field.
        {targets::CameraAdminPassword("abc#1&x=2"),
         "/system.cgi?AdminID=admin&AdminPassword=abc%231%26x=2&ConfigReboot=No"},
        {targets::CameraAdminPassword("Secret12"),
         "/system.cgi?AdminID=admin&AdminPassword=Secret12&ConfigReboot=No"},
    };
    for (const auto& [built, expected] : cases)
        EXPECT_EQ(built, expected);
}
} // namespace
