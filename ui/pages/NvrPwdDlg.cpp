/*
 * Lays out the recorder-password page and picks between its create and enter modes from the host's
 * probe atomics. It decides at once when the probe has already finished, or after a one-shot timer
 * that waits for the probe behind the waiting panel. While the person types, the password is
 * checked against the rule and against its confirmation. Next then runs the exchange with the
 * recorder behind the waiting panel, and either stores the password and moves on or shows the
 * recorder's answer. The error state is kept in errorKind_, errorText_ and deviceError_; ShowError
 * and ClearError set it and re-run LayOut to redraw it.
 */
#include "ui/pages/NvrPwdDlg.h"

#include "core/wizard/Messages.h"
#include "core/platform/SleepUnlessStopped.h"
#include "core/setup/PasswordRule.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ErrorStatic.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/TitleStatic.h"
#include "ui/controls/RunBehindWaitingPanel.h"

#include <QLineEdit>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace {
constexpr QRgb kRed = 0xFFFF0000;
constexpr int kLabelLeft = 170;
constexpr int kLabelWidth = 190;
constexpr int kFieldLeft = 372;
constexpr int kFieldWidth = 280;
constexpr int kFieldHeight = 34;
// 372 − 170 − 190 = 12, the space between the label column's right edge and the fields. Enter mode
// keeps this gap while it recentres the pair.
constexpr int kLabelGap = kFieldLeft - kLabelLeft - kLabelWidth;

// Turns a frame colour into a line-edit style. The alpha byte is masked off and the rest is
// written as six zero-padded hex digits, so kRed gives FF0000. The focused border is red only for
// a red frame and 2AA9D1 otherwise.
QString FieldStyle(QRgb frame) {
    return QStringLiteral("QLineEdit{border:1px solid #%1;border-radius:4px;padding:0 8px;"
                          "background:white;color:#333333;font-size:15px;"
                          "lineedit-password-character:8226;}"
                          "QLineEdit:focus{border:2px solid #%2;}"
                          "QLineEdit:read-only{background:#F3F5F6;color:#636566;}")
        .arg(frame & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(frame == kRed ? 0xFF0000 : 0x2AA9D1, 6, 16, QLatin1Char('0'));
}

} // namespace

CNvrPwdDlg::CNvrPwdDlg(CInterDialog* host) : CWizardPage(host, 8) {
    SetBackground(IDB_BG_PLAIN);
    const bool farEast = ControlStyle::FarEastNow();
    const CWizardData& data = host->Data();
    address_ = data.nvrAddress;
    mac_ = data.nvrMac;
    // An empty name falls back to "admin". This copy is the one shown in the read-only box and the
    // one handed to the password job.
    user_ = data.userName.empty() ? "admin" : data.userName;

    auto* title = new CTitleStatic(this, UiText("nvrpwd_01", "Secure your NVR"));
    title->setGeometry(60, 40, 740, 56);
    title->SetAlignment(Qt::AlignCenter);
    title->SetFarEast(farEast);

    prompt_ = new CAmbelStatic2(
        this, UiText("nvrpwd_02", "Create and confirm a password for your device"));
    prompt_->SetFontSize(15);
    prompt_->SetTextColour(ControlStyle::kTextGrey);
    prompt_->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    prompt_->SetFarEast(farEast);
    prompt_->setGeometry(100, 112, 660, 48);

    auto label = [&](const QString& text) {
        auto* l = new CAmbelStatic(this, text);
        l->SetFontSize(15);
        l->SetTextColour(ControlStyle::kTextGrey);
        l->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->SetFarEast(farEast);
        return l;
    };
    auto field = [&](const QString& name) {
        auto* f = new QLineEdit(this);
        f->setStyleSheet(FieldStyle(ControlStyle::kFrameGrey));
        f->setAccessibleName(name);
        f->setMaxLength(64);
        return f;
    };
    adminLabel_ = label(UiText("Admin", "Admin"));
    adminBox_ = field(UiText("Admin", "Admin"));
    adminBox_->setText(QString::fromStdString(user_));
    // Read-only and never focused: it only shows the account name, so keyboard focus moves between
    // the two password fields.
    adminBox_->setReadOnly(true);
    adminBox_->setFocusPolicy(Qt::NoFocus);
    passwordLabel_ = label(UiText("Password", "Password"));
    password_ = field(UiText("Password", "Password"));
    password_->setEchoMode(QLineEdit::Password);
    confirmLabel_ = label(UiText("Confirm Password", "Confirm Password"));
    confirm_ = field(UiText("Confirm Password", "Confirm Password"));
    confirm_->setEchoMode(QLineEdit::Password);

    hint_ = new CAmbelStatic2(
        this, UiText("words_pwd_hint", "6-31 letters and digits, at least 2 letters, "
                                       "case-sensitive; no spaces or symbols"));
    hint_->SetFontSize(13);
    hint_->SetTextColour(ControlStyle::kTextGrey);
    hint_->SetFarEast(farEast);

    error_ = new CErrorStatic(this);
    error_->SetFontSize(14);
    error_->SetFarEast(farEast);
    errorIcon_ = new CImageBox(this, IDB_ICON_ERROR);
    errorIcon_->resize(26, 26);
    errorIcon_->hide();

    connect(password_, &QLineEdit::textChanged, this, [this] { CheckPasswordLive(); });
    // Typing the confirmation clears a shown error only in enter mode or when the password already
    // keeps the rule. A rule error on the password therefore stays visible while the confirmation
    // is typed.
    connect(confirm_, &QLineEdit::textChanged, this, [this] {
        if (enterExisting_) {
            ClearError();
        } else if (KeepsPasswordRule(password_->text().toStdString())) {
            ClearError();
        }
    });
    // Leaving either field runs CheckOnLeave, which adds the mismatch test that typing alone never
    // runs.
    connect(password_, &QLineEdit::editingFinished, this, [this] { CheckOnLeave(); });
    connect(confirm_, &QLineEdit::editingFinished, this, [this] { CheckOnLeave(); });
    // Enter in a field reaches the page, whose default button is Next.

    AddBackButton();
    next_ = AddNextButton();
    AddVersionLabel();
    AddTitleButtons();
    SetInitialFocus(password_);
    setTabOrder(password_, confirm_);

    // The probe flags are read with acquire order. If the probe has finished, the mode is settled
    // here. Otherwise a 50 ms timer starts the blocking wait later, so the constructor itself
    // never waits.
    if (host->probeRunning.load(std::memory_order_acquire) == 0) {
        blankAccepted_ = host->probeBlankAccepted.load(std::memory_order_acquire);
        enterExisting_ = host->probeBlankRejected.load(std::memory_order_acquire);
        FinishModeDecision();
    } else {
        LayOut(); // create layout until the probe answers
        modeTimer_ = startTimer(50);
    }
}

QString CNvrPwdDlg::ErrorText() const { return errorText_; }

void CNvrPwdDlg::timerEvent(QTimerEvent* e) {
    if (e->timerId() != modeTimer_)
        return CWizardPage::timerEvent(e);
    // Killed on its first tick, so DecideMode runs only once.
    killTimer(modeTimer_);
    modeTimer_ = 0;
    DecideMode();
}

void CNvrPwdDlg::DecideMode() {
    // The host's probe outlives the page; the job reads only its atomics.
    const CInterDialog* host = Host();
    const auto [accepted, rejected] = RunBehindWaitingPanel(
        this, UiText("Waiting", "Waiting"), 60, [host](std::stop_token stop) {
            // Polls at most 100 times at 50 ms each, about five seconds, and stops early when the
            // probe finishes or a stop is requested. The two flags are then read whatever the
            // probe's state, so after the limit they hold whatever the probe has set so far.
            for (int i = 0; i < 100 && host->probeRunning.load(std::memory_order_acquire); ++i)
                if (!SleepUnlessStopped(stop, std::chrono::milliseconds(50)))
                    break;
            return std::pair(host->probeBlankAccepted.load(std::memory_order_acquire),
                             host->probeBlankRejected.load(std::memory_order_acquire));
        });
    blankAccepted_ = accepted;
    enterExisting_ = rejected;
    FinishModeDecision();
}

void CNvrPwdDlg::FinishModeDecision() {
    decided_ = true;
    CWizardData& data = Host()->Data();
    // blankAccepted_ 0 gives passwordExisted 1, and any other value gives 0. The prompt is
    // switched to asking for the existing password on the same test.
    data.passwordExisted = blankAccepted_ == 0 ? 1 : 0;
    data.userName = "admin";
    if (blankAccepted_ == 0)
        prompt_->SetText(UiText("nvrpwd_08", "Please enter the password for your device."));
    LayOut();
    password_->setFocus();
}

void CNvrPwdDlg::LayOut() {
    // Create mode holds unless the probe saw the blank password rejected. The admin row, the
    // confirmation and the hint appear only in create mode.
    const bool create = enterExisting_ == 0;
    adminLabel_->setVisible(create);
    adminBox_->setVisible(create);
    confirmLabel_->setVisible(create);
    confirm_->setVisible(create);
    hint_->setVisible(create);
    int y = 190;
    // Create mode lines three labels up in one column; enter mode centres its single pair.
    int labelLeft = kLabelLeft, labelWidth = kLabelWidth, fieldLeft = kFieldLeft;
    if (create) {
        // In create mode the rows run at y 190, 242 (password) and 294 (confirmation). The hint
        // sits at 294 + 34 + 8 = 336 and the error at 336 + 52 + 2 = 390.
        adminLabel_->setGeometry(kLabelLeft, y, kLabelWidth, kFieldHeight);
        adminBox_->setGeometry(kFieldLeft, y, kFieldWidth, kFieldHeight);
        y += 52;
    } else {
        y = 220;
        // The label shrinks to fit its text but never grows past 190. With a label 80 wide, the
        // group is 80 + 12 + 280 = 372, so it starts at (width() − 372) / 2 and the field starts
        // 92 further right.
        labelWidth = std::min(kLabelWidth, passwordLabel_->TextWidth());
        const int group = labelWidth + kLabelGap + kFieldWidth;
        labelLeft = (width() - group) / 2;
        fieldLeft = labelLeft + labelWidth + kLabelGap;
    }
    passwordLabel_->setGeometry(labelLeft, y, labelWidth, kFieldHeight);
    password_->setGeometry(fieldLeft, y, kFieldWidth, kFieldHeight);
    const int passwordTop = y;
    y += 52;
    int confirmTop = y;
    if (create) {
        confirmLabel_->setGeometry(kLabelLeft, y, kLabelWidth, kFieldHeight);
        confirm_->setGeometry(kFieldLeft, y, kFieldWidth, kFieldHeight);
        y += kFieldHeight + 8;
        // As wide as the fields, like the error line under it; three lines in some languages.
        hint_->setGeometry(kFieldLeft, y, kFieldWidth, 50);
        y += 52;
    }
    // The message keeps to the field column, so both its edges line up with the fields.
    error_->setGeometry(fieldLeft, y + 2, kFieldWidth, 66);
    error_->SetText(errorText_);
    error_->setVisible(!errorText_.isEmpty());
    // Kind 2 marks the confirmation field and kind 1 the password field. Any other kind, such as
    // the -1 used for a failed set, shows the text alone with no icon and grey frames.
    const bool onConfirm = errorKind_ == 2;
    errorIcon_->move(fieldLeft + kFieldWidth + 10, (onConfirm ? confirmTop : passwordTop) + 4);
    errorIcon_->setVisible(errorKind_ == 1 || errorKind_ == 2);
    password_->setStyleSheet(
        FieldStyle(errorKind_ == 1 ? kRed : ControlStyle::kFrameGrey));
    confirm_->setStyleSheet(FieldStyle(errorKind_ == 2 ? kRed : ControlStyle::kFrameGrey));
}

// Resets deviceError_, so a caller reporting the recorder's answer must set it again after this
// call.
void CNvrPwdDlg::ShowError(int kind, const QString& text) {
    deviceError_ = false;
    errorKind_ = kind;
    errorText_ = text;
    LayOut();
}

void CNvrPwdDlg::ClearError() {
    deviceError_ = false;
    errorKind_ = -1;
    errorText_.clear();
    LayOut();
}

namespace {
// The rule as the recorder keeps it: letters and digits only, which the person is told.
QString PasswordRuleText() {
    return UiText("words_pwd_rule", "Must be 6-31 letters and digits, with at least 2 letters; "
                                    "no spaces or symbols (such as - ! @). Case-sensitive.");
}
} // namespace

void CNvrPwdDlg::CheckPasswordLive() {
    // Nothing is checked while typing in enter mode, since OnNext sends an existing password
    // without checking it; typing only removes any shown message.
    if (enterExisting_) {
        ClearError();
        return;
    }
    if (!KeepsPasswordRule(password_->text().toStdString()))
        ShowError(1, UiErrorLine(PasswordRuleText()));
    else
        ClearError();
}

void CNvrPwdDlg::CheckOnLeave() {
    // What the recorder said stays until the person types again; leaving a field (or the Enter
    // that pressed Next) must not wipe it.
    if (enterExisting_ || !decided_ || deviceError_)
        return;
    CheckPasswordLive();
    // The mismatch error appears only when the rule check left no error and the confirmation is
    // not empty, so leaving an empty confirmation stays quiet.
    if (errorKind_ == -1 && !confirm_->text().isEmpty() && password_->text() != confirm_->text())
        ShowError(2, UiErrorLine(UiText("nvrpwd_03", "The password don't match. Please try again.")));
}

void CNvrPwdDlg::OnNext() {
    if (exchanging_ || !decided_)
        return; // one exchange at a time
    const std::string entered = password_->text().toStdString();
    const std::string confirmation = confirm_->text().toStdString();
    // Cleared before the checks, so a failing check draws its own mark and a passing one leaves
    // none. Enter mode skips both checks and sends the text as typed, even when it is empty.
    errorKind_ = -1;
    const PasswordMode mode = enterExisting_ ? PasswordMode::Enter : PasswordMode::Create;
    if (mode == PasswordMode::Create) {
        if (!KeepsPasswordRule(entered)) {
            ShowError(1, UiErrorLine(PasswordRuleText()));
            return;
        }
        if (confirmation != entered) {
            ShowError(2, UiErrorLine(UiText("nvrpwd_03",
                                          "The password don't match. Please try again.")));
            return;
        }
    }
    errorText_.clear();
    exchanging_ = true;
    // The job gets copies and the host's search and channel, which outlive the page.
    CInterDialog* host = Host();
    // The lambda takes only values and the host pointer, never the page. The outcome comes back as
    // this call's return value, so the switch below runs here on the page's own thread.
    const PasswordJobResult result = RunBehindWaitingPanel(
        this, UiText("Waiting", "Waiting"), 90,
        [host, mode, entered, address = address_, mac = mac_, user = user_](std::stop_token stop) {
            return RunPasswordJob(mode, address, mac, user, entered, host->Search(),
                                  host->Channel(), stop);
        });
    exchanging_ = false;

    switch (result.error) {
    case PasswordJobError::None:
        // The password is stored in the host data only after the recorder accepted it.
        Host()->Data().adminPassword = entered;
        ClearError();
        PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT);
        return;
    case PasswordJobError::IncorrectPassword:
        ShowError(1, UiErrorLine(UiText("nvrpwd_07", "Incorrect password. Please try again.")));
        // Set after ShowError, which clears it. CheckOnLeave then keeps this message until the
        // person types.
        deviceError_ = true;
        return;
    case PasswordJobError::SetFailed:
        // Kind -1 shows the message under the fields with neither field marked.
        ShowError(-1, UiText("nvrpwd_06", "Failed to set account password"));
        deviceError_ = true;
        return;
    case PasswordJobError::Unreachable:
        // errorText_ was cleared before the exchange, so this redraw also hides any earlier
        // message.
        LayOut(); // the recorder could not be addressed: stay, without a message
        return;
    }
}

bool CNvrPwdDlg::OnWizMessage(int message, qintptr wParam, qintptr lParam) {
    if (message == WM_WIZ_POPUP) {
        // wParam carries the pop-up kind. After the pop-up closes, the wizard returns home.
        ShowPopupThenHome(static_cast<int>(wParam));
        return true;
    }
    if (message == WM_WIZ_PROBE_ERROR) {
        // The waiting panel for the probe closes first; then the report.
        ShowPopupWhenFree(POPUP_ERROR, /*thenHome=*/true);
        return true;
    }
    return CWizardPage::OnWizMessage(message, wParam, lParam);
}

void CNvrPwdDlg::OnControl(int id) {
    if (id == IDC_NEXT) {
        OnNext();
        return;
    }
    CWizardPage::OnControl(id);
}
