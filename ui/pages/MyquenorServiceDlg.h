// Page 13: the myquenor cloud service. The person signs in to an account, signs up for a new one
// (after accepting the terms) or declines the service. The typed values are checked here; the
// sign-in or sign-up sequence then runs behind the waiting panel over the host's controller, and
// the page moves on only once the recorder is bound and has recorded the registration.
#pragma once

#include "core/setup/CloudRegistration.h"
#include "ui/pages/WizardPage.h"

class CAmbelButton;
class CAmbelStatic;
class CAmbelStatic2;
class CErrorStatic;
class CHyperLink;
class CImageBox;
class QLineEdit;

class CMyquenorServiceDlg : public CWizardPage {
    Q_OBJECT
public:
    static constexpr int IDC_EXISTING = 1036;
    static constexpr int IDC_NEW = 1042;
    static constexpr int IDC_NONE = 1043;
    static constexpr int IDC_TERMS = 1052;

    explicit CMyquenorServiceDlg(CInterDialog* host);

    int Mode() const { return mode_; }
    void ChooseMode(int mode); // 1 existing account, 2 new account, 3 no cloud service
    QLineEdit* EmailField() const { return email_; }
    QLineEdit* PasswordField() const { return password_; }
    QLineEdit* ConfirmField() const { return confirm_; }
    QLineEdit* FirstNameField() const { return first_; }
    QLineEdit* LastNameField() const { return last_; }
    CAmbelButton* TermsBox() const { return terms_; }
    CAmbelButton* NextButton() const { return next_; }
    QString ErrorText() const; // of the current mode, as shown (a cloud answer as its sentence)
    QString ErrorDetails() const; // the cloud's own answer in the current mode, if any
    CHyperLink* DetailsLink() const { return detailsLink_; }
    bool EmailMarkShown() const;
    bool PasswordMarkShown() const;
    // Shows the sentence for `text`, the cloud's answer,  in the current mode's error area.
    void ShowAnswer(const QString& text);
    // The sequences' timing; tests shorten the settling pauses.
    void SetTiming(CloudTiming timing) { timing_ = timing; }

protected:
    bool OnWizMessage(int message, qintptr wParam, qintptr lParam) override;
    void OnControl(int id) override;

private:
    void LayOut();
    void KeepDraft();
    void RestoreDraft();
    void DropDraft();
    void OnNext();
    bool CheckEmail();
    bool CheckPasswords();
    void SetBothErrors(const QString& text);
    QString Reply() const { return mode_ == 1 ? signInReply_ : mode_ == 2 ? signUpReply_ : QString(); }

    CloudRecorder recorder_;
    CloudTarget target_;
    CloudTiming timing_;
    std::array<CAmbelButton*, 3> options_{};
    CAmbelStatic *emailLabel_, *passwordLabel_, *confirmLabel_, *firstLabel_, *lastLabel_;
    QLineEdit *email_, *password_, *confirm_, *first_, *last_;
    CAmbelButton* terms_;
    CHyperLink* termsLink_;
    CErrorStatic* error_;
    CImageBox* emailMark_;
    CImageBox* passwordMark_;
    CAmbelButton* next_;
    int mode_ = 1;
    QString signInError_, signUpError_; // local messages
    QString signInReply_, signUpReply_; // the cloud's answers, shown as their sentences
    CHyperLink* detailsLink_;
    QObject* detailsRelay_;
    bool detailsOpen_ = false;
    QString failureDetail_; // the failed step of the last sequence, behind the pop-up's Details
    bool emailMarked_ = false, passwordMarked_ = false;
    bool busy_ = false;
};
