#include "pages/PageFactory.h"

#include "app/Navigation.h"
#include "pages/ScaffoldPage.h"

namespace {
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

bool IsScaffoldPage(int number) { return IsPageNumber(number); }

std::unique_ptr<CWizardPage> CreatePage(CInterDialog* host, int number) {
    if (!IsPageNumber(number))
        return nullptr;
    return std::make_unique<CScaffoldPage>(host, number, kClassNames[number]);
}
