// Pop-up kind 7: asks for a camera's existing password (or, with number1 1, for a new one
// twice: CCameraPwd2Page). Apply hands the text to the camera page, which checks it against the
// camera; the pop-up polls the outcome, closes on success and reports a failure in place.
// While the camera is asked, Apply and the fields are off and a waiting mark says so: a second
// Apply cannot start a second check, and the one answer shown is the camera's (wrong password,
// no answer, or an error of its own).
// Opened without the camera page's slots it has nothing to check: it says so and offers Close.
#pragma once

#include "ui/pages/PopupPage.h"

class CAmbelButton;
class CAmbelStatic2;
class CLoadingStatic;
class QLineEdit;

class CCameraPwdPage : public CPopupPage {
    Q_OBJECT
public:
    CCameraPwdPage(QWidget* overlay, const PopupParams& params);

    static constexpr QRect kPanel{180, 170, 500, 270};
    // Room for a third line of error: the rule's words run that long in several languages.
    static constexpr int kErrorExtra = 16;

    QLineEdit* PasswordBox() const { return password_; }
    CAmbelButton* ApplyButton() const { return apply_; }
    QString ErrorText() const;
    // The rule a new camera password must keep.
    static QString RuleText();
    bool Waiting() const { return pollTimer_ != 0; }
    CLoadingStatic* CheckingMark() const { return checking_; }
    // Shows the checking state as Apply does, without a camera page (the screenshot tool).
    void ShowChecking(bool on);

protected:
    // The create page: two fields, its own prompt.
    CCameraPwdPage(QWidget* overlay, const PopupParams& params, bool create);
    void ShowError(const QString& text);
    // Checks the entries; false (with the error shown) when nothing may be sent.
    virtual bool CheckEntries() { return true; }
    virtual int RequestMessage() const;
    // What to say for the camera page's result (1 refused, 3 no answer, 4 an error of its own).
    virtual QString FailureText(int result) const;
    void timerEvent(QTimerEvent* e) override;

    QLineEdit* password_ = nullptr;
    QLineEdit* confirm_ = nullptr; // create page only

private:
    QLineEdit* AddField(int top, const QString& label, int maxLength);
    void Apply();

    CameraPasswordSlots* slots_;
    CAmbelStatic2* error_ = nullptr;
    CAmbelButton* apply_ = nullptr;
    CLoadingStatic* checking_ = nullptr;
    int pollTimer_ = 0;
};
