// Page 8: secures the chosen recorder's administrator account. A recorder that still accepts the
// blank password gets a new one (typed twice); otherwise the person enters the existing one. The
// host's login probe decides which. Waiting for the probe and the exchange itself each run behind
// the waiting panel (RunBehindWaitingPanel), which hands their outcome back once joined.
#pragma once

#include "core/setup/RecorderPasswordJob.h"
#include "ui/pages/WizardPage.h"

class CAmbelStatic;
class CAmbelStatic2;
class CAmbelButton;
class CErrorStatic;
class CImageBox;
class QLineEdit;

class CNvrPwdDlg : public CWizardPage {
    Q_OBJECT
public:
    explicit CNvrPwdDlg(CInterDialog* host);
    ~CNvrPwdDlg() override = default;

    bool EnterExisting() const { return enterExisting_ != 0; }
    bool ModeDecided() const { return decided_; }
    QLineEdit* PasswordField() const { return password_; }
    QLineEdit* ConfirmField() const { return confirm_; }
    QString ErrorText() const;
    int ErrorKind() const { return errorKind_; }

    static constexpr int IDC_PASSWORD = 5004;
    static constexpr int IDC_CONFIRM = 5005;

protected:
    bool OnWizMessage(int message, qintptr wParam, qintptr lParam) override;
    void OnControl(int id) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void DecideMode();
    void FinishModeDecision();
    void LayOut();
    void OnNext();
    void ShowError(int kind, const QString& text);
    void ClearError();
    void CheckPasswordLive();
    void CheckOnLeave();

    // Copied from the host when the page is built; the jobs use only these copies.
    std::string address_, mac_, user_;

    CAmbelStatic2* prompt_;
    CAmbelStatic* adminLabel_;
    QLineEdit* adminBox_;
    CAmbelStatic* passwordLabel_;
    QLineEdit* password_;
    CAmbelStatic* confirmLabel_;
    QLineEdit* confirm_;
    CAmbelStatic2* hint_;
    CErrorStatic* error_;
    CImageBox* errorIcon_;
    CAmbelButton* next_;

    int enterExisting_ = 0;
    int blankAccepted_ = 0;
    bool decided_ = false;
    bool exchanging_ = false; // a password exchange is behind the panel: Next waits
    bool deviceError_ = false; // the shown error came from the recorder, not from a rule
    int modeTimer_ = 0;
    int errorKind_ = -1;
    QString errorText_;
};
