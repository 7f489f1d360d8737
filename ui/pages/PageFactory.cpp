/*
 * Maps wizard slot numbers to page objects and to their designed class names. CreatePage builds
 * the dedicated page for slots 1 to 14. Any other number that IsPageNumber accepts gets a
 * CScaffoldPage named from kClassNames, and any number it rejects gives nullptr.
 */
#include "ui/pages/PageFactory.h"

#include "core/wizard/Navigation.h"
#include "ui/pages/CameraSearchDlg.h"
#include "ui/pages/HddFormatDlg.h"
#include "ui/pages/HddFormatRaidDlg.h"
#include "ui/pages/HomeDlg.h"
#include "ui/pages/Introduction0Dlg.h"
#include "ui/pages/Introduction1Dlg.h"
#include "ui/pages/Introduction2Dlg.h"
#include "ui/pages/Introduction3Dlg.h"
#include "ui/pages/MyquenorServiceDlg.h"
#include "ui/pages/NvrPwdDlg.h"
#include "ui/pages/NvrSearchDlg.h"
#include "ui/pages/NvrTimeZoneDlg.h"
#include "ui/pages/RequirementDlg.h"
#include "ui/pages/ScaffoldPage.h"
#include "ui/pages/SummaryDlg.h"

namespace {
// Sized kLastPage + 1 so a slot number indexes it directly; entry 0 is an unused placeholder left
// nullptr.
constexpr const char* kClassNames[kLastPage + 1] = {
    nullptr,           "CHomeDlg",           "CRequirementDlg",    "CIntroduction0Dlg",
    "CIntroduction1Dlg", "CIntroduction2Dlg", "CIntroduction3Dlg", "CNvrSearchDlg",
    "CNvrPwdDlg",      "CNvrTimeZoneDlg",    "CHddFormatDlg",      "CHddFormatRaidDlg",
    "CCameraSearchDlg", "CMyquenorServiceDlg", "CSummaryDlg",
};
} // namespace

const char* PageClassName(int number) {
    // A number IsPageNumber rejects returns nullptr; an accepted number indexes the table
    // directly.
    return IsPageNumber(number) ? kClassNames[number] : nullptr;
}

std::unique_ptr<CWizardPage> CreatePage(CInterDialog* host, int number) {
    // The cases follow the order of kClassNames: 9 builds CNvrTimeZoneDlg, and kClassNames[9] is
    // "CNvrTimeZoneDlg". A page added to one must keep both in step.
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
    case 7:
        return std::make_unique<CNvrSearchDlg>(host);
    case 8:
        return std::make_unique<CNvrPwdDlg>(host);
    case 9:
        return std::make_unique<CNvrTimeZoneDlg>(host);
    case 10:
        return std::make_unique<CHddFormatDlg>(host);
    case 11:
        return std::make_unique<CHddFormatRaidDlg>(host);
    case 12:
        return std::make_unique<CCameraSearchDlg>(host);
    case 13:
        return std::make_unique<CMyquenorServiceDlg>(host);
    case 14:
        return std::make_unique<CSummaryDlg>(host);
    default:
        break;
    }
    // This is reached only for numbers without a case of their own; a valid slot still gets a
    // placeholder page with its designed name.
    if (!IsPageNumber(number))
        return nullptr;
    return std::make_unique<CScaffoldPage>(host, number, kClassNames[number]);
}
