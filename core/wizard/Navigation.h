// The page host's navigation rules, kept free of widgets so they can be checked as a table.
#pragma once

#include <string>

constexpr int kFirstPage = 1;
constexpr int kLastPage = 14;
constexpr int kCloudPage = 13;
constexpr int kSummaryPage = 14;

enum class NavAction {
    None,     // nothing happens (unknown code)
    ShowPage, // show NavResult::page (which may be out of range: then nothing changes)
    EndWizard,
    Minimize,
};

struct NavResult {
    NavAction action = NavAction::None;
    int page = 0; // the new currentPage for ShowPage
};

// Applies one WM_WIZ_NAVIGATE (code, lParam) to the current page number. The result's page is
// the *requested* number: the host stores it as currentPage even when the cloud page is swapped
// for the summary on display.
NavResult ResolveNavigation(int currentPage, int code, long lParam);

// The page actually shown for a requested number: 13 becomes 14 unless the recorder reported
// cloud access "1" and a status other than "1".
int PageToShow(int requested, const std::string& cloudAccess, const std::string& cloudStatus);

inline bool IsPageNumber(int n) { return n >= kFirstPage && n <= kLastPage; }
