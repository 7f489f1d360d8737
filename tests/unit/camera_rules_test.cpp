// The camera page's rules: the recorder's camera lines, camera addresses with a port, the tick
// decision and the choices kept across a rescan.
#include "core/setup/CameraAddress.h"
#include "core/setup/CameraLine.h"
#include "core/setup/CameraPasswordRule.h"
#include "core/setup/CameraTable.h"
#include "core/setup/CameraTick.h"
#include "core/setup/RememberedChoices.h"

#include <gtest/gtest.h>

namespace {
TEST(CameraLine, FieldsInOrder) {
    auto cam = ParseCameraLine("1;10.0.0.5:8080;00:11:22:33:44:55;Quenor;KCM-5600X;admin;pw;x;2");
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->addedFlag, "1");
    EXPECT_EQ(cam->address, "10.0.0.5:8080");
    EXPECT_EQ(cam->mac, "00:11:22:33:44:55");
    EXPECT_EQ(cam->brand, "Quenor");
    EXPECT_EQ(cam->model, "KCM-5600X");
    EXPECT_EQ(cam->account, "admin");
    EXPECT_EQ(cam->password, "pw");
    EXPECT_EQ(cam->extra, "x");
    EXPECT_EQ(cam->protocolType, "2");
    EXPECT_FALSE(UsesDiscoveryProtocol(*cam));
}

TEST(CameraLine, ShortLongAndEmptyLines) {
    // Eight fields: no protocol type, which reads as 0 (a discovery-protocol camera).
    auto eight = ParseCameraLine("0;10.0.0.6;mac;b;m;;;e");
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->protocolType, "");
    EXPECT_EQ(eight->extra, "e");
    EXPECT_TRUE(UsesDiscoveryProtocol(*eight));
    // Fields after the ninth are ignored, not glued to it.
    auto ten = ParseCameraLine("0;10.0.0.7;m;b;m;a;p;e;1;junk");
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->protocolType, "1");
    // Two fields only: the rest stays empty.
    auto two = ParseCameraLine("1;10.0.0.8");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->mac, "");
    EXPECT_EQ(two->protocolType, "");
    // No address: dropped.
    EXPECT_FALSE(ParseCameraLine("1;;mac;b;m;a;p;e;1"));
    EXPECT_FALSE(ParseCameraLine("1"));
    EXPECT_FALSE(ParseCameraLine(""));
}

TEST(CameraAddress, PortSuffix) {
    struct {
        const char* address;
        const char* host;
        int port;
    } cases[] = {
        {"10.0.0.5", "10.0.0.5", 80},        {"10.0.0.5:8080", "10.0.0.5", 8080},
        {"10.0.0.5:0", "10.0.0.5", 80},      {"10.0.0.5:", "10.0.0.5", 80},
        {"10.0.0.5:http", "10.0.0.5", 80},   {"10.0.0.5:-3", "10.0.0.5", 80},
        {"10.0.0.5:99999", "10.0.0.5", 80},  {"10.0.0.5:81:90", "10.0.0.5", 81},
    };
    for (const auto& c : cases) {
        const CameraAddress a = SplitCameraAddress(c.address);
        EXPECT_EQ(a.host, c.host) << c.address;
        EXPECT_EQ(a.port, c.port) << c.address;
    }
}

TEST(CameraTick, Decisions) {
    CameraRecord blank; // reported with an account but no password: a new one is needed
    blank.account = "admin";
    CameraRecord secured;
    secured.account = "user";
    secured.password = "reported";
    CameraRecord noAccount; // nothing reported: ask for the existing password
    CameraRecord verified = noAccount;
    verified.verified = 1;

    struct {
        const CameraRecord* camera;
        bool known;
        int ticked;
        TickDecision want;
    } cases[] = {
        {&secured, true, 0, TickDecision::TickNow},
        {&secured, false, 0, TickDecision::Enter},
        {&blank, true, 0, TickDecision::Create}, // known but empty password: still create
        {&blank, false, 15, TickDecision::Create},
        {&noAccount, false, 0, TickDecision::Enter},
        {&verified, false, 0, TickDecision::TickNow},
        {&secured, true, 16, TickDecision::Refuse}, // the 17th tick
        {&verified, false, 40, TickDecision::Refuse},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideTick(*c.camera, c.known, c.ticked), c.want)
            << c.camera->account << "/" << c.camera->password << " ticked " << c.ticked;

    EXPECT_TRUE(PasswordKnownAtListing(blank));
    EXPECT_FALSE(PasswordKnownAtListing(secured));
    EXPECT_TRUE(PasswordKnownAtListing(verified));
    CameraRecord adminUpper;
    adminUpper.account = "Admin"; // exact comparison
    EXPECT_FALSE(PasswordKnownAtListing(adminUpper));
}

std::string Repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

TEST(CameraPasswordRule, Cases) {
    struct {
        std::string text;
        bool keeps;
    } cases[] = {
        {"123456", true},           {"12345", false},          {std::string(30, 'a'), true},
        {std::string(31, 'a'), false}, // the recorder's rule would take it
        {"abc:def", false},         {"abc/def", false},        {"abc&def", false},
        {"abc def", false},         {"abc#def!", true},        {Repeat("\xc3\xa9", 30), true}, // 30 letters, 60 bytes
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepsCameraPasswordRule(c.text), c.keeps) << c.text;
}

TEST(RememberedChoices, KeepsTicksAndPasswordsByMac) {
    RememberedChoices choices;
    choices.Remember("10.0.0.5", "mac-a", true, true, "pw-a");
    choices.Remember("10.0.0.6", "mac-b", false, true, "pw-b");
    choices.Remember("10.0.0.7", "mac-c", true, false, "pw-c"); // password not known
    choices.Remember("10.0.0.8", "mac-d", true, true, "");      // nothing to keep
    EXPECT_EQ(choices.Size(), 2u);

    // A second rescan updates the entry in place: the camera moved and was unticked.
    choices.Remember("10.0.0.9", "mac-a", false, true, "pw-a2");
    EXPECT_EQ(choices.Size(), 2u);
    auto a = choices.Find("mac-a");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->checked);
    EXPECT_EQ(a->password, "pw-a2");
    auto b = choices.Find("mac-b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->password, "pw-b");
    EXPECT_FALSE(choices.Find("mac-c"));
    EXPECT_FALSE(choices.Find("MAC-B"));
}
} // namespace

// What the page's Next must see in the list read back before it says the cameras are set.
TEST(CameraTable, SelectionNotHeld) {
    auto cam = [](const char* mac, const char* added, int selected) {
        CameraRecord c;
        c.mac = mac;
        c.address = std::string("10.0.0.") + mac;
        c.addedFlag = added;
        c.selected = selected;
        return c;
    };
    const std::vector<CameraRecord> cameras = {
        cam("1", "0", 1), // to be added
        cam("2", "1", 0), // to be removed
        cam("3", "1", 1), // kept
        cam("4", "0", 0), // left alone
    };
    struct {
        const char* name;
        std::vector<CameraRecord> after;
        std::vector<int> notHeld;
    } cases[] = {
        {"all as asked", {cam("1", "1", 0), cam("2", "0", 0), cam("3", "1", 0), cam("4", "0", 0)},
         {}},
        {"add not taken, removal not done",
         {cam("1", "0", 0), cam("2", "1", 0), cam("3", "1", 0), cam("4", "0", 0)},
         {0, 1}},
        {"a kept camera written over", {cam("1", "1", 0), cam("3", "0", 0)}, {2}},
        {"an empty list: nothing wanted is there", {}, {0, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectionNotHeld(cameras, c.after), c.notHeld) << c.name;
}

// New cameras stay clear of what the recorder may hold: from the top down, below one slot per
// camera it lists as added.
TEST(CameraTable, NewSlotsFromTheTopDown) {
    CameraRecord added;
    added.addedFlag = "1";
    CameraRecord fresh;
    fresh.addedFlag = "0";
    EXPECT_EQ(ChooseNewCameraSlots({fresh}, 2), (std::vector<int>{15, 14}));
    EXPECT_EQ(ChooseNewCameraSlots({added, fresh, added}, 2), (std::vector<int>{13, 12}));
    EXPECT_EQ(ChooseNewCameraSlots(std::vector<CameraRecord>(15, added), 3), (std::vector<int>{0}));
}
