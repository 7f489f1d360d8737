// Page 9: the recorder's time zone, chosen from the list the recorder itself gives in the
// wizard's language. Loading (when shown) and saving (Next) run behind the waiting panel; the
// page acts on their results once the jobs are joined. Next starts the host's storage watcher.
#pragma once

#include "core/setup/RecorderLogin.h"
#include "ui/pages/WizardPage.h"

#include <string>
#include <vector>

class CAmbelButton;
class CAmbelComboBox;
class CErrorStatic;

class CNvrTimeZoneDlg : public CWizardPage {
    Q_OBJECT
public:
    explicit CNvrTimeZoneDlg(CInterDialog* host);

    CAmbelComboBox* ZoneBox() const { return zone_; }
    CAmbelButton* NextButton() const { return next_; }
    QString ErrorText() const;
    bool Loaded() const { return loaded_; }
    // The chosen zone, 1-based as the recorder counts; -1 when none is chosen.
    int ZoneNumber() const { return zoneNumber_; }
    // Loads the list now (the page does it itself 50 ms after it is shown).
    void Load();

protected:
    bool OnWizMessage(int message, qintptr wParam, qintptr lParam) override;
    void OnControl(int id) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void OnNext();
    void ShowError(const QString& text);

    RecorderLogin login_; // copied when the page is built; the jobs get copies of it
    CAmbelComboBox* zone_;
    CErrorStatic* error_;
    CAmbelButton* next_;
    int loadTimer_ = 0;
    int zoneNumber_ = -1;
    QString saveWhy_; // what the recorder answered to the last failed save, for Details
    bool busy_ = false;
    bool loaded_ = false;
};
