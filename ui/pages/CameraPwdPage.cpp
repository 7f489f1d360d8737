#include "ui/pages/CameraPwdPage.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ResourceIds.h"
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
constexpr int kFieldStep = kLabelHeight + kFieldHeight + 12;
constexpr QRgb kErrorRed = 0xFFE0301E;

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
    if (create)
        panel.setHeight(panel.height() + kFieldStep);
    SetPanel(panel);
    AddCloseCross(QPoint(panel.width() - 29, 15), IDCANCEL);

    const QString name = slots_ ? slots_->cameraName : QString();
    QString prompt =
        create ? UiText("camsearch_06", "Please create a password for the camera ")
               : UiText("camsearch_05", "Please enter the password for the camera [Camera Name]");
    if (!prompt.contains(QLatin1String("[Camera Name]")))
        prompt += QStringLiteral("[Camera Name]");
    prompt.replace(QLatin1String("[Camera Name]"), name);
    if (slots_) {
        CAmbelStatic2* promptLabel = AddText(QRect(kLeft, 36, kWidth, 52), prompt, 15);
        promptLabel->SetTextColour(ControlStyle::kBodyText);
    }

    int top = 100;
    if (slots_) {
        password_ = AddField(top, create ? UiText("New Password", "New Password")
                                         : UiText("Password", "Password"));
        top += kFieldStep;
        if (create) {
            confirm_ = AddField(top, UiText("Confirm New Password", "Confirm Password"));
            top += kFieldStep;
        }
    } else {
        // Opened on its own: there is no camera to check a password against.
        CAmbelStatic2* none = AddText(QRect(30, top - 30, panel.width() - 60, 60),
                                      UiText("No camera found!", "No camera found"), 15);
        none->SetTextColour(ControlStyle::kBodyText);
        none->SetAlignment(Qt::AlignCenter);
        top += kFieldStep;
    }

    error_ = AddText(QRect(kLeft, top - 8, kWidth, 34), QString(), 13);
    error_->SetTextColour(kErrorRed);
    error_->setProperty("skarvelRole", static_cast<int>(QAccessible::AlertMessage));
    top += 30;

    const QRect buttonRect((panel.width() - 140) / 2, top, 140, 43);
    if (slots_) {
        apply_ = new CAmbelButton(this, 1037);
        apply_->setGeometry(buttonRect);
        apply_->SetText(UiText("Apply", "Apply"));
        apply_->SetFarEast(farEast);
        apply_->SetImages(IDB_BTN_NEXT_NORMAL, IDB_BTN_NEXT_HOVER, IDB_BTN_NEXT_PRESSED,
                          IDB_BTN_NEXT_DISABLED);
        connect(apply_, &CAmbelButton::clicked, this, [this] { Apply(); });
        connect(password_, &QLineEdit::returnPressed, this, [this] { Apply(); });
        if (confirm_)
            connect(confirm_, &QLineEdit::returnPressed, this, [this] { Apply(); });
        SetInitialFocus(password_);
    } else {
        SetInitialFocus(AddEndButton(buttonRect, UiText("Close", "Close"), IDCANCEL, true));
    }
}

QLineEdit* CCameraPwdPage::AddField(int top, const QString& label) {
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
    f->setMaxLength(64);
    f->setGeometry(kLeft, top + kLabelHeight, kWidth, kFieldHeight);
    return f;
}

QString CCameraPwdPage::ErrorText() const { return error_ ? error_->Text() : QString(); }

void CCameraPwdPage::ShowError(const QString& text) { error_->SetText(text); }

int CCameraPwdPage::RequestMessage() const { return WM_CAM_VERIFY; }

QString CCameraPwdPage::FailureText() const {
    return UiText("nvrpwd_05", "Incorrect password. Please try again.");
}

void CCameraPwdPage::Apply() {
    if (!slots_ || !slots_->page)
        return;
    ShowError(QString());
    if (!CheckEntries())
        return;
    slots_->password = password_->text(); // an empty field sends an empty password
    slots_->result = 0;
    PostWizMessage(slots_->page, RequestMessage());
    if (!pollTimer_)
        pollTimer_ = startTimer(kPollMs);
}

void CCameraPwdPage::timerEvent(QTimerEvent* e) {
    if (e->timerId() != pollTimer_)
        return CPopupPage::timerEvent(e);
    if (!slots_ || slots_->result == 0)
        return;
    killTimer(pollTimer_);
    pollTimer_ = 0;
    if (slots_->result == 2)
        EndDialog(IDOK);
    else
        ShowError(FailureText());
}
