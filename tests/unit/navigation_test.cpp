/*
 * Tests the wizard's page logic. ResolveNavigation turns a button code and its lParam into an
 * action and a page. PageToShow decides from two flag strings whether page 13 is shown.
 * OverlayResult maps a pop-up kind and the pressed button to the result returned.
 */
#include "core/wizard/Messages.h"
#include "core/wizard/Navigation.h"
#include "core/wizard/PopupKinds.h"

#include <gtest/gtest.h>

namespace {
// One row of the table: current page, code and lParam go in, and the expected action and page come
// out; the page is checked only for ShowPage.
struct NavCase {
    const char* name;
    int current;
    int code;
    long lParam;
    NavAction action;
    int page;
};

class NavigationTable : public ::testing::TestWithParam<NavCase> {};

TEST_P(NavigationTable, ResolvesRequestedPage) {
    const NavCase& c = GetParam();
    const NavResult r = ResolveNavigation(c.current, c.code, c.lParam);
    EXPECT_EQ(r.action, c.action);
    if (c.action == NavAction::ShowPage) {
        EXPECT_EQ(r.page, c.page);
    }
}

// Next goes to current + 1 + lParam, for example 10 + 1 + 1 = 12 and 10 + 1 - 8 = 3. Back goes to
// current - 1 - lParam only when lParam is positive, for example 12 - 1 - 1 = 10, while -3 gives
// 11. Pages 15 and 0 show that the result is not clamped.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationTable,
    ::testing::Values(
        NavCase{"NextPlain", 1, NAV_NEXT, 0, NavAction::ShowPage, 2},
        NavCase{"NextSkipsRaid", 10, NAV_NEXT, 1, NavAction::ShowPage, 12},
        NavCase{"NextNegativeReturnsToCabling", 10, NAV_NEXT, -8, NavAction::ShowPage, 3},
        NavCase{"NextPastLastIsOutOfRange", 14, NAV_NEXT, 0, NavAction::ShowPage, 15},
        NavCase{"BackPlain", 8, NAV_BACK, 0, NavAction::ShowPage, 7},
        NavCase{"BackWithSkip", 12, NAV_BACK, 1, NavAction::ShowPage, 10},
        NavCase{"BackNegativeLParamIgnored", 12, NAV_BACK, -3, NavAction::ShowPage, 11},
        NavCase{"BackFromHomeIsOutOfRange", 1, NAV_BACK, 0, NavAction::ShowPage, 0},
        NavCase{"Close", 5, NAV_CLOSE, 0, NavAction::EndWizard, 0},
        NavCase{"Finish", 14, NAV_FINISH, 0, NavAction::EndWizard, 0},
        NavCase{"Home", 9, NAV_HOME, 0, NavAction::ShowPage, 1},
        NavCase{"Minimize", 4, NAV_MINIMIZE, 0, NavAction::Minimize, 0},
        NavCase{"UnknownCode", 4, 99, 0, NavAction::None, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Page 13 is kept only when access is 1 and status is not 1, that is, 0 or empty; in every other
// case 14 is shown. Pages other than 13 pass through unchanged.
TEST(PageToShow, CloudPageNeedsAccessAndOpenStatus) {
    struct {
        const char* access;
        const char* status;
        int shown;
    } cases[] = {{"1", "0", 13}, {"1", "", 13}, {"0", "0", 14},
                 {"1", "1", 14}, {"", "", 14},  {"0", "1", 14}};
    for (const auto& c : cases)
        EXPECT_EQ(PageToShow(13, c.access, c.status), c.shown) << c.access << "/" << c.status;
    EXPECT_EQ(PageToShow(12, "0", "1"), 12);
    EXPECT_EQ(PageToShow(14, "1", "0"), 14);
}

// Kinds whose row gives IDOK for both buttons count as accepted whatever is pressed. POPUP_ERROR
// and the unlisted kinds 0, 1, 10, 11, 15 and -1 give IDCANCEL for both buttons. The remaining
// kinds pass the pressed button through.
TEST(PopupKinds, OverlayResultFollowsEachKindsRule) {
    struct {
        int kind;
        int onOk;
        int onCancel;
    } cases[] = {
        {POPUP_LED_RED, IDOK, IDCANCEL},     {POPUP_RESET, IDOK, IDCANCEL},
        {POPUP_MAC_DISPLAY, IDOK, IDOK},     {POPUP_ALARM, IDOK, IDCANCEL},
        {POPUP_INSTALL_CAM, IDOK, IDOK},     {POPUP_CAMERA_PWD, IDOK, IDOK},
        {POPUP_PREVIEW, IDOK, IDOK},         {POPUP_TERMS, IDOK, IDOK},
        {POPUP_NET_ALARM, IDOK, IDCANCEL},   {POPUP_NO_DEVICE, IDOK, IDCANCEL},
        {POPUP_ERROR, IDCANCEL, IDCANCEL},   {0, IDCANCEL, IDCANCEL},
        {1, IDCANCEL, IDCANCEL},             {10, IDCANCEL, IDCANCEL},
        {11, IDCANCEL, IDCANCEL},            {15, IDCANCEL, IDCANCEL},
        {-1, IDCANCEL, IDCANCEL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OverlayResult(c.kind, IDOK), c.onOk) << "kind " << c.kind;
        EXPECT_EQ(OverlayResult(c.kind, IDCANCEL), c.onCancel) << "kind " << c.kind;
    }
}
} // namespace
