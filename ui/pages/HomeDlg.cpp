/*
 * Builds page 1, the welcome page: welcome text, a language label, a combo box listing every
 * built-in language, a Start button and a marked note. Relabel sets all texts from the current
 * language and runs at construction and after each choice. The combo's WM_COMBO_SELECTED reaches
 * ChooseLanguage, which switches the language, writes its table and relabels. Start posts Next to
 * the host.
 */
#include "ui/pages/HomeDlg.h"

#include "core/lang/LanguageTables.h"
#include "core/lang/Languages.h"
#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelComboBox.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/BaseStatic.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ResourceIds.h"

using namespace ControlStyle;

namespace {
// Converts edge coordinates to a QRect. For example, edges 362, 160, 790, 250 give a 428 x 90 box
// at 362, 160.
QRect FromEdges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}
} // namespace

CHomeDlg::CHomeDlg(CInterDialog* host) : CWizardPage(host, 1) {
    SetBackground(IDB_BG_HOME);

    welcome_ = new CAmbelStatic2(this);
    welcome_->setGeometry(FromEdges(362, 160, 790, 250));
    welcome_->SetFontSize(14);
    welcome_->SetTextColour(kTextGrey);

    label_ = new CAmbelStatic(this);
    label_->setGeometry(FromEdges(364, 296, 556, 318));
    label_->SetFontSize(14);
    label_->SetTextColour(kTextGrey);

    languages_ = new CAmbelComboBox(this);
    languages_->setGeometry(FromEdges(552, 290, 740, 322));
    // Each item carries its language index, so combo positions match LanguageAt's order.
    for (int i = 0; i < kLanguageCount; ++i)
        languages_->AddString(QString::fromUtf8(LanguageAt(i).displayName), i);
    const int current = CurrentLanguage();
    // An out-of-range current language shows English in the combo, without changing the setting.
    languages_->SetCurSel(current >= 0 && current < kLanguageCount ? current : kEnglish);

    start_ = AddButton(IDC_START, QRect(366, 380, 416, 42), IDB_BTN_START_NORMAL,
                       IDB_BTN_START_HOVER, IDB_BTN_START_PRESSED);

    note_ = new CBaseStatic(this);
    note_->setGeometry(FromEdges(366, 444, 782, 548));
    note_->SetFontSize(14);
    note_->SetTextColour(kNoteText);
    note_->SetBoxColour(kNoteBox);
    note_->SetMarker(QStringLiteral("*"), kMarkerRed);

    AddVersionLabel();
    AddTitleButtons();
    // Runs after AddTitleButtons, since it also relabels those buttons.
    Relabel();
    SetInitialFocus(start_);
    // The home page has no title line; readers still name the page.
    setAccessibleName(UiText("a11y_home", "Welcome"));
}

void CHomeDlg::Relabel() {
    const int language = CurrentLanguage();
    // One far-east flag is read here and applied to every label, so a language switch changes the
    // script handling along with the text.
    const bool farEast = IsFarEastLanguage(language);
    welcome_->SetText(UiText("home_01", "Welcome to the Quenor NVR (KVR-660X) Setup Wizard. This "
                                        "wizard will guide you through the setup of your Quenor "
                                        "NVR device."));
    welcome_->SetFarEast(farEast);
    label_->SetText(UiText("home_02", "Select your Language:"));
    label_->SetFarEast(farEast);
    // The combo's accessible name follows the label's text in the new language.
    languages_->setAccessibleName(label_->Text());
    note_->SetPrefix(UiText("home_06", "Note:"), kNoteText);
    note_->SetText(UiText("home_03", "Note: Ensure that cameras have been installed on the network "
                                     "before initiating the KVR-660X Setup wizard."));
    note_->SetFarEast(farEast);
    start_->SetText(UiText("START", "START"));
    start_->SetFarEast(farEast);
    RelabelTitleButtons();
}

void CHomeDlg::ChooseLanguage(int index) {
    // Negative indexes are ignored.
    if (index < 0)
        return;
    SetCurrentLanguage(index);
    // When the table is not built in, the write fails and leaves the folder as it was; lookups
    // then read that language's file if an earlier run left one there, else give defaults.
    WriteLanguageTable(index);
    // An index past the table shows English in the combo, while the setting keeps the index.
    languages_->SetCurSel(index < kLanguageCount ? index : kEnglish);
    Relabel();
}

bool CHomeDlg::OnWizMessage(int message, qintptr wParam, qintptr lParam) {
    if (message == WM_COMBO_SELECTED) {
        ChooseLanguage(static_cast<int>(wParam));
        return true;
    }
    return CWizardPage::OnWizMessage(message, wParam, lParam);
}

void CHomeDlg::OnControl(int id) {
    if (id == IDC_START) {
        // Start goes straight to Next with route 0.
        PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT, 0);
        return;
    }
    CWizardPage::OnControl(id);
}
