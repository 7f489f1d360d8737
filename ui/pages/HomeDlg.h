// Page 1: the welcome page. It greets the person, lets them choose the wizard's language (which
// rewrites the language table and relabels this page at once) and starts the wizard.
#pragma once

#include "ui/pages/WizardPage.h"

class CAmbelButton;
class CAmbelComboBox;
class CAmbelStatic;
class CAmbelStatic2;
class CBaseStatic;

class CHomeDlg : public CWizardPage {
    Q_OBJECT
public:
    explicit CHomeDlg(CInterDialog* host);

    static constexpr int IDC_START = 1001;

    // Relabels the page in the current language (welcome, language label, note, START).
    void Relabel();

    CAmbelComboBox* LanguageList() const { return languages_; }
    CAmbelButton* StartButton() const { return start_; }
    CAmbelStatic2* Welcome() const { return welcome_; }
    CBaseStatic* Note() const { return note_; }
    CAmbelStatic* LanguageLabel() const { return label_; }

protected:
    bool OnWizMessage(int message, qintptr wParam, qintptr lParam) override;
    void OnControl(int id) override;

private:
    void ChooseLanguage(int index);

    CAmbelStatic2* welcome_;
    CAmbelStatic* label_;
    CAmbelComboBox* languages_;
    CAmbelButton* start_;
    CBaseStatic* note_;
};
