/*
 * Builds the camera password pop-up and runs one check at a time through the shared
 * CameraPasswordSlots. Apply validates with CheckEntries, stores the password, resets result to 0,
 * posts RequestMessage() to the camera page and starts a poll timer. timerEvent waits for a
 * non-zero result, restores the fields, then closes with IDOK on 2 or shows FailureText for any
 * other value. ShowChecking switches between the editable state and the waiting mark. Subclasses
 * change the validation, the message and the wording through the three virtuals.
 */
#include "ui/pages/CameraPwdPage.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/LoadingStatic.h"
#include "ui/controls/ResourceIds.h"
#include "core/setup/CameraPasswordRule.h"
#include "ui/pages/CameraPasswordSlots.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTimerEvent>

namespace {
constexpr int kPollMs = 100; // the page's answer is applied on this thread: a short poll is cheap
// Labels sit above their fields, so long translations keep the whole panel width.
constexpr int kLeft = 40;
constexpr int kWidth = 420;
constexpr int kLabelHeight = 22;
constexpr int kFieldHeight = 32;
// Each label-plus-field row takes 22 + 32 + 12 = 66 px.
constexpr int kFieldStep = kLabelHeight + kFieldHeight + 12;
constexpr QRgb kErrorRed = 0xFFE0301E;
constexpr int kRuleHeight = 40; // the create page states its rule above Apply

QString FieldStyle() {
    return QStringLiteral("QLineEdit{border:1px solid #C0C0C0;border-radius:4px;padding:0 8px;"
                          "background:white;color:#333333;font-size:15px;"
                          "lineedit-password-character:8226;}"
                          "QLineEdit:focus{border:2px solid #2AA9D1;}");
}
} // namespace

CCameraPwdPage::CCameraPwdPage(QWidget* overlay, const PopupParams& params)
    : CCameraPwdPage(overlay, params, false) {}

CCameraPwdPage::CCameraPwdPage(QWidget* overlay, const PopupParams& params, bool create)
    : CPopupPage(overlay, params), slots_(params.camera) {
    const bool farEast = ControlStyle::FarEastNow();
    QRect panel = kPanel;
    // Example: the base panel is 270 + 16 = 286 high; the create page adds 66 + 40, giving 392.
    panel.setHeight(panel.height() + kErrorExtra);
    if (create)
        panel.setHeight(panel.height() + kFieldStep + kRuleHeight);
    SetPanel(panel);
    AddCloseCross(QPoint(panel.width() - 29, 15), IDCANCEL);

    const QString name = slots_ ? slots_->cameraName : QString();
    QString prompt =
        create ? UiText("camsearch_06", "Please create a password for the camera ")
               : UiText("camsearch_05", "Please enter the password for the camera [Camera Name]");
    // A translation without the placeholder gets it appended, so the name still appears; the
    // create default ends in a blank and the name follows it. Without slots the name is empty.
    if (!prompt.contains(QLatin1String("[Camera Name]")))
        prompt += QStringLiteral("[Camera Name]");
    prompt.replace(QLatin1String("[Camera Name]"), name);
    // The prompt is shown only when there is a camera to name.
    if (slots_) {
        CAmbelStatic2* promptLabel = AddText(QRect(kLeft, 36, kWidth, 52), prompt, 15);
        promptLabel->SetTextColour(ControlStyle::kBodyText);
    }

    int top = 100;
    if (slots_) {
        // A new password is capped where the rule ends (and the rule below says so); an
        // existing one is taken whole, never cut.
        const int cap = create ? kMaxCameraPasswordLength : 32767;
        password_ = AddField(top, create ? UiText("New Password", "New Password")
                                         : UiText("Password", "Password"), cap);
        top += kFieldStep;
        if (create) {
            confirm_ = AddField(top, UiText("Confirm New Password", "Confirm Password"), cap);
            top += kFieldStep;
            // The rule comes before the first try, not only as the answer to a wrong one.
            CAmbelStatic2* rule = AddText(QRect(kLeft, top - 10, kWidth, kRuleHeight), RuleText(), 12);
            rule->SetTextColour(ControlStyle::kTextGrey);
            top += kRuleHeight;
        }
    } else {
        // Opened on its own: there is no camera to check a password against.
        CAmbelStatic2* none = AddText(QRect(30, top - 30, panel.width() - 60, 60),
                                      UiText("No camera found!", "No camera found"), 15);
        none->SetTextColour(ControlStyle::kBodyText);
        none->SetAlignment(Qt::AlignCenter);
        top += kFieldStep;
    }

    // The error label and the checking mark share one place. ShowChecking clears the error before
    // showing the mark, so their texts never show together.
    error_ = AddText(QRect(kLeft, top - 8, kWidth, 34 + kErrorExtra), QString(), 13);
    error_->SetTextColour(kErrorRed);
    error_->setProperty("skarvelRole", static_cast<int>(QAccessible::AlertMessage));
    const QString checking =
        create ? UiText("cam_07", "Setting the password on the camera\u2026")
               : UiText("cam_06", "Checking the password with the camera\u2026");
    checking_ = new CLoadingStatic(this, checking);
    checking_->setGeometry(kLeft, top - 8, kWidth, 34);
    checking_->setAccessibleName(checking);
    checking_->hide();
    top += 30 + kErrorExtra;

    const QRect buttonRect((panel.width() - 140) / 2, top, 140, 43);
    if (slots_) {
        apply_ = new CAmbelButton(this, 1037);
        apply_->setGeometry(buttonRect);
        apply_->SetText(UiText("Apply", "Apply"));
        apply_->SetFarEast(farEast);
        apply_->SetImages(IDB_BTN_NEXT_NORMAL, IDB_BTN_NEXT_HOVER, IDB_BTN_NEXT_PRESSED,
                          IDB_BTN_NEXT_DISABLED);
        connect(apply_, &CAmbelButton::clicked, this, [this] { Apply(); });
        // Return in either field also calls Apply, whose guard keeps a press during a check from
        // sending again.
        connect(password_, &QLineEdit::returnPressed, this, [this] { Apply(); });
        if (confirm_)
            connect(confirm_, &QLineEdit::returnPressed, this, [this] { Apply(); });
        SetInitialFocus(password_);
    } else {
        // Without slots the only way out is Close, which ends the pop-up with IDCANCEL.
        SetInitialFocus(AddEndButton(buttonRect, UiText("Close", "Close"), IDCANCEL, true));
    }
}

QLineEdit* CCameraPwdPage::AddField(int top, const QString& label, int maxLength) {
    auto* l = new CAmbelStatic(this, label);
    l->SetFontSize(14);
    l->SetTextColour(ControlStyle::kTextGrey);
    l->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->SetFarEast(ControlStyle::FarEastNow());
    l->setGeometry(kLeft, top, kWidth, kLabelHeight);
    auto* f = new QLineEdit(this);
    f->setStyleSheet(FieldStyle());
    f->setEchoMode(QLineEdit::Password);
    f->setAccessibleName(label);
    f->setMaxLength(maxLength);
    f->setGeometry(kLeft, top + kLabelHeight, kWidth, kFieldHeight);
    return f;
}

QString CCameraPwdPage::RuleText() {
    return UiText("camsearch_09", "The password must be between 6-30 characters; not contain "
                                  "special characters: (/), (:), (&),(space).");
}

// Null-safe, unlike ShowError, which relies on the constructor having created error_.
QString CCameraPwdPage::ErrorText() const { return error_ ? error_->Text() : QString(); }

void CCameraPwdPage::ShowError(const QString& text) { error_->SetText(text); }

int CCameraPwdPage::RequestMessage() const { return WM_CAM_VERIFY; }

QString CCameraPwdPage::FailureText(int result) const {
    // Any result other than 3 or 4, including 1, reads as an incorrect password.
    switch (result) {
    case 3:
        return UiText("cam_08", "The camera did not answer. Check that it is on and connected, "
                                "then try again.");
    case 4:
        return UiText("cam_09", "The camera answered with an error. Please try again.");
    default:
        return UiText("nvrpwd_05", "Incorrect password. Please try again.");
    }
}

void CCameraPwdPage::ShowChecking(bool on) {
    if (apply_)
        apply_->setEnabled(!on);
    // The fields go read-only rather than disabled; the confirm field is null on the verify page
    // and is skipped.
    for (QLineEdit* f : {password_, confirm_})
        if (f)
            f->setReadOnly(on);
    checking_->setVisible(on);
    if (on) {
        error_->SetText(QString());
        checking_->StartTimer(120);
    } else {
        checking_->StopTimer();
    }
}

void CCameraPwdPage::Apply() {
    // One check at a time: a second press while the camera is asked changes nothing.
    if (!slots_ || !slots_->page || pollTimer_)
        return;
    // The old error is cleared first; CheckEntries may set a new one and stop here.
    ShowError(QString());
    if (!CheckEntries())
        return;
    slots_->password = password_->text(); // an empty field sends an empty password
    // Reset before posting, so a result left from the previous try is not read as this try's
    // answer.
    slots_->result = 0;
    ShowChecking(true);
    // Only the message id is posted; the password travels in the slots.
    PostWizMessage(slots_->page, RequestMessage());
    pollTimer_ = startTimer(kPollMs);
}

void CCameraPwdPage::timerEvent(QTimerEvent* e) {
    // Timers other than the poll go to the base class.
    if (e->timerId() != pollTimer_)
        return CPopupPage::timerEvent(e);
    // 0 means no answer yet, so polling continues.
    if (!slots_ || slots_->result == 0)
        return;
    killTimer(pollTimer_);
    pollTimer_ = 0;
    ShowChecking(false);
    // Only 2 closes the pop-up. Any other non-zero value keeps it open with FailureText's wording,
    // and the fields are editable again for another try.
    if (slots_->result == 2)
        EndDialog(IDOK);
    else
        ShowError(FailureText(slots_->result));
}
