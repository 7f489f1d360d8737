/*
 * Maps wizard page numbers to page objects and class names. Numbers 1 to 6 get their own page
 * classes, and every other number that IsPageNumber accepts becomes a CScaffoldPage carrying its
 * name from kClassNames. IsScaffoldPage's "greater than 6" test and the switch in CreatePage must
 * therefore agree on which numbers are dedicated.
 */
#include "pages/PageFactory.h"

#include "app/Navigation.h"
#include "pages/HomeDlg.h"
#include "pages/Introduction0Dlg.h"
#include "pages/Introduction1Dlg.h"
#include "pages/Introduction2Dlg.h"
#include "pages/Introduction3Dlg.h"
#include "pages/RequirementDlg.h"
#include "pages/ScaffoldPage.h"

namespace {
// Indexed directly by page number. Slot 0 holds no name, and PageClassName guards the index with
// IsPageNumber.
constexpr const char* kClassNames[kLastPage + 1] = {
    nullptr,           "CHomeDlg",           "CRequirementDlg",    "CIntroduction0Dlg",
    "CIntroduction1Dlg", "CIntroduction2Dlg", "CIntroduction3Dlg", "CNvrSearchDlg",
    "CNvrPwdDlg",      "CNvrTimeZoneDlg",    "CHddFormatDlg",      "CHddFormatRaidDlg",
    "CCameraSearchDlg", "CMyquenorServiceDlg", "CSummaryDlg",
};
} // namespace

const char* PageClassName(int number) {
    return IsPageNumber(number) ? kClassNames[number] : nullptr;
}

bool IsScaffoldPage(int number) { return IsPageNumber(number) && number > 6; }

std::unique_ptr<CWizardPage> CreatePage(CInterDialog* host, int number) {
    switch (number) {
    case 1:
        return std::make_unique<CHomeDlg>(host);
    case 2:
        return std::make_unique<CRequirementDlg>(host);
    case 3:
        return std::make_unique<CIntroduction0Dlg>(host);
    case 4:
        return std::make_unique<CIntroduction1Dlg>(host);
    case 5:
        return std::make_unique<CIntroduction2Dlg>(host);
    case 6:
        return std::make_unique<CIntroduction3Dlg>(host);
    default:
        break;
    }
    // Numbers the range check rejects give no page rather than indexing past kClassNames.
    if (!IsPageNumber(number))
        return nullptr;
    return std::make_unique<CScaffoldPage>(host, number, kClassNames[number]);
}
