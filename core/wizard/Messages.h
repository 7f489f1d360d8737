// Window message numbers shared by the main window, the page host, the pages and their workers.
// The numbers are part of the wizard's contract (peers and tests name them), so they keep the
// WM_USER-based values. Qt-free: workers in the core include this too.
#pragma once

constexpr int WM_USER = 0x400;

constexpr int WM_WIZ_NAVIGATE = WM_USER + 100;
constexpr int WM_WIZ_POPUP = WM_USER + 101;
constexpr int WM_CAM_RESULTS = WM_USER + 102;
constexpr int WM_BUTTON_TOGGLED = WM_USER + 103;
constexpr int WM_COMBO_SELECTED = WM_USER + 105;
constexpr int WM_CAM_TICK = WM_USER + 107;
constexpr int WM_CAM_VERIFY = WM_USER + 108;
constexpr int WM_CAM_CREATE = WM_USER + 109;
constexpr int WM_CAM_CONFIRMED = WM_USER + 110;
constexpr int WM_CAM_SCAN = WM_USER + 112;
constexpr int WM_LIST_ROW_CHECKED = WM_USER + 113;
constexpr int WM_WIZ_MOVE = WM_USER + 115;
constexpr int WM_TEXT_CLICKED = WM_USER + 116;
// The item list variant (CComboBoxList2) reports with these; wParam item index, lParam value.
constexpr int WM_LIST_ITEM_HOT = WM_USER + 118;    // the highlight moved to an item
constexpr int WM_LIST_ITEM_CHOSEN = WM_USER + 120; // an item was chosen
constexpr int WM_LIST_CLOSED = WM_USER + 121;      // the list closed (index -1: nothing chosen)
constexpr int WM_WIZ_PROBE_LOGIN = WM_USER + 122;
constexpr int WM_WIZ_STORAGE_WATCH = WM_USER + 123;
constexpr int WM_WIZ_STORAGE_INFO = WM_USER + 124;
constexpr int WM_WIZ_PROBE_ERROR = WM_USER + 125;
constexpr int WM_WIZ_ABOUT = WM_USER + 126; // the version link asks its page for the About box

// wParam of WM_WIZ_NAVIGATE.
constexpr int NAV_BACK = 1;
constexpr int NAV_NEXT = 2;
constexpr int NAV_CLOSE = 3;
constexpr int NAV_FINISH = 4;
constexpr int NAV_HOME = 5;
constexpr int NAV_MINIMIZE = 6;

// Control ids every page shares.
constexpr int IDC_MINIMIZE = 1000;
constexpr int IDC_CLOSE = 2;
constexpr int IDC_NEXT = 1002;
constexpr int IDC_BACK = 1003;
constexpr int IDC_SKIP = 1043;

// How a modal run (overlay, pop-up page) ended.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
