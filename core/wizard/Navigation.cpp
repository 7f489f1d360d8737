/*
 * Turns navigation codes into page actions, and swaps the cloud page for the summary when the
 * recorder's cloud values say so.
 */
#include "core/wizard/Navigation.h"

#include "core/wizard/Messages.h"

NavResult ResolveNavigation(int currentPage, int code, long lParam) {
    switch (code) {
    case NAV_BACK:
        // From page 5, an lParam of 2 goes back to page 2; a zero or negative lParam goes back one
        // page.
        return {NavAction::ShowPage,
                lParam > 0 ? currentPage - 1 - static_cast<int>(lParam) : currentPage - 1};
    case NAV_NEXT:
        return {NavAction::ShowPage, currentPage + 1 + static_cast<int>(lParam)};
    case NAV_CLOSE:
    case NAV_FINISH:
        return {NavAction::EndWizard, currentPage};
    case NAV_HOME:
        return {NavAction::ShowPage, kFirstPage};
    case NAV_MINIMIZE:
        return {NavAction::Minimize, currentPage};
    default:
        return {NavAction::None, currentPage};
    }
}

int PageToShow(int requested, const std::string& cloudAccess, const std::string& cloudStatus) {
    // Only page 13 is ever swapped.
    if (requested == kCloudPage && (cloudAccess != "1" || cloudStatus == "1"))
        return kSummaryPage;
    return requested;
}
