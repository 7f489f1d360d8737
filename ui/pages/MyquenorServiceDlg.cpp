/*
 * Runs page 13, the cloud-account page. Three options set mode_ (1 sign in, 2 sign up, 3 no
 * account), and LayOut rebuilds rows, error line, marks and Next from mode_, errors, replies and
 * busy_. OnNext checks the fields, then runs sign-in or sign-up behind a waiting panel, using
 * recorder and target copies made in the constructor. Success stores the account and moves on.
 * Failure keeps the reply for the error line and may post kMsgNetworkFailed to the page itself for
 * a failure pop-up. Back saves the form as a draft that the constructor restores, and moving
 * forward wipes it.
 */
#include "ui/pages/MyquenorServiceDlg.h"

#include <algorithm>

#include "core/net/CloudProtocol.h"
#include "core/lang/ErrorLine.h"
#include "core/setup/CloudFieldMarks.h"
#include "core/setup/EmailRule.h"
#include "core/setup/RecorderLogin.h"
#include "core/setup/WorkBounds.h"
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/FailureText.h"
#include "ui/app/UiText.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ErrorStatic.h"
#include "ui/controls/HyperLink.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/RunBehindWaitingPanel.h"
#include "ui/controls/TitleStatic.h"
#include "ui/controls/WrappedText.h"

#include <QFontMetrics>
#include <QLineEdit>

#include <cmath>
#include <functional>

namespace {
// Asked for by the page itself after a sequence came back: wParam is the Failure to tell.
constexpr int kMsgNetworkFailed = WM_USER + 211;

// Toggle group of the three option buttons; the terms box uses group 0, so it toggles on its own.
constexpr int kOptionGroup = 7;
// The longest sequence polls for about 70 s.
constexpr int kWaitTicks = static_cast<int>(bounds::kCloud / bounds::kTick);
constexpr int kLabelLeft = 110;
constexpr int kLabelWidth = 170;
constexpr int kFieldLeft = 290;
constexpr int kFieldWidth = 330;
constexpr int kFieldHeight = 30;
constexpr int kRowStep = 36;
constexpr int kFieldsTop = 286;
constexpr int kErrorWidth = 460;
// Opaque red; FieldStyle compares against this exact value to keep the focus frame red.
constexpr QRgb kRed = 0xFFFF0000;

// Hands the link's click to the page: both links of the page post the same message.
class ClickRelay : public QObject {
public:
    ClickRelay(QObject* parent, std::function<void()> onClick)
        : QObject(parent), onClick_(std::move(onClick)) {}
    // Only the wizard event runs the callback; any other event goes to QObject as usual.
    bool event(QEvent* e) override {
        if (e->type() != WizEvent::Type())
            return QObject::event(e);
        onClick_();
        return true;
    }

private:
    std::function<void()> onClick_;
};

// A server may answer with a whole page; its start is enough to quote it.
QString Quoted(const QString& reply) {
    constexpr int kChars = 400;
    // The reply is trimmed first, then cut: a 500-character reply becomes its first 400 characters
    // followed by an ellipsis, while one of 400 or fewer is kept whole.
    const QString t = reply.trimmed();
    return t.size() > kChars ? t.left(kChars) + QChar(0x2026) : t;
}

// The mask drops the alpha byte, so kRed 0xFFFF0000 becomes the six hex digits FF0000; smaller
// values are padded with zeros.
QString FieldStyle(QRgb frame) {
    return QStringLiteral("QLineEdit{border:1px solid #%1;border-radius:4px;padding:0 8px;"
                          "background:white;color:#333333;font-size:14px;"
                          "lineedit-password-character:9679;}"
                          "QLineEdit:focus{border:2px solid #%2;}")
        .arg(frame & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        // The focus shows blue as on every other page; a field in error stays red.
        .arg(frame == kRed ? 0xFF0000 : 0x2AA9D1, 6, 16, QLatin1Char('0'));
}
} // namespace

CMyquenorServiceDlg::CMyquenorServiceDlg(CInterDialog* host) : CWizardPage(host, 13) {
    SetBackground(IDB_BG_PLAIN);
    const bool farEast = ControlStyle::FarEastNow();
    const RecorderLogin login = RecorderLoginFor(host->Data(), host->Search());
    recorder_.address = login.host;
    // A port of zero or less from the login falls back to 80.
    recorder_.httpPort = login.port > 0 ? login.port : 80;
    recorder_.user = "admin";
    recorder_.adminPassword = host->Data().adminPassword;
    // The cloud target is copied once here, and later sign-in or sign-up runs use these copies.
    target_.host = host->Cloud().portalHost;
    target_.deviceNumber = host->Cloud().deviceNumber;
    target_.dfp = host->Cloud().fingerprint;

    auto* title = new CTitleStatic(this, UiText("quenor_01", "myquenor Service"));
    title->setGeometry(60, 36, 740, 56);
    title->SetAlignment(Qt::AlignCenter);
    title->SetFarEast(farEast);

    auto* description = new CAmbelStatic2(
        this, UiText("quenor_05",
                     "Sign up for a myquenor account and access your NVR remotely from wherever "
                     "you are. View live video of connected cameras or access recorded video "
                     "clips using an Internet-connected PC, smartphone, or tablet."));
    description->SetFontSize(14);
    description->SetTextColour(ControlStyle::kTextGrey);
    description->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    description->SetFarEast(farEast);
    // As wide as the page allows: the longest languages need all of it for three lines.
    description->setGeometry(50, 96, 760, 64);

    const QString optionTexts[3] = {
        UiText("quenor_02", "I already have a myquenor accoount."),
        UiText("quenor_03", "I want to sign up for a new account."),
        UiText("quenor_04", "I don't want to use the myquenor service. (You will not be able to "
                            "access your NVR remotely if you choose this option)."),
    };
    const int optionIds[3] = {IDC_EXISTING, IDC_NEW, IDC_NONE};
    const int optionTops[3] = {166, 198, 230};
    // Option i gets toggle value i + 1, the same 1 to 3 that OnWizMessage reads from
    // WM_BUTTON_TOGGLED as the mode; the terms box uses 4.
    for (int i = 0; i < 3; ++i) {
        auto* radio = new CAmbelButton(this, optionIds[i]);
        radio->SetImages(IDB_RADIO_OFF, IDB_RADIO_OFF, IDB_RADIO_ON);
        radio->SetToggle(kOptionGroup, i + 1);
        radio->setAccessibleName(optionTexts[i]);
        radio->setGeometry(kLabelLeft, optionTops[i] + 2, 25, 25);
        options_[static_cast<size_t>(i)] = radio;
        auto* caption = new CAmbelStatic2(this, optionTexts[i]);
        caption->SetFontSize(14);
        caption->SetTextColour(ControlStyle::kBodyText);
        caption->SetFarEast(farEast);
        // The third caption gets 46 pixels so its longer text can take two lines.
        caption->setGeometry(kLabelLeft + 36, optionTops[i], 600, i == 2 ? 46 : 30);
    }
    // The first option starts checked; RestoreDraft may move the choice through ChooseMode.
    options_[0]->setChecked(true);

    auto label = [&](const QString& text) {
        auto* l = new CAmbelStatic(this, text);
        l->SetFontSize(14);
        l->SetTextColour(ControlStyle::kTextGrey);
        l->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->SetFarEast(farEast);
        return l;
    };
    auto field = [&](const QString& name, bool secret) {
        auto* f = new QLineEdit(this);
        f->setStyleSheet(FieldStyle(ControlStyle::kFrameGrey));
        f->setAccessibleName(name);
        if (secret)
            f->setEchoMode(QLineEdit::Password);
        return f;
    };
    emailLabel_ = label(UiText("E-mail", "Email"));
    email_ = field(UiText("E-mail", "Email"), false);
    passwordLabel_ = label(UiText("Password", "Password:"));
    password_ = field(UiText("Password", "Password:"), true);
    confirmLabel_ = label(UiText("Confirm Password", "Confirm Password:"));
    confirm_ = field(UiText("Confirm Password", "Confirm Password:"), true);
    // The tables give the names without the colon the other labels have: add the language's own.
    const auto withColon = [](const QString& text) {
        // LabelLike is given the password label as the pattern for how this language writes a
        // label.
        return QString::fromStdString(LabelLike(text.toStdString(),
                                                UiText("Password", "Password:").toStdString()));
    };
    firstLabel_ = label(withColon(UiText("First Name", "First Name")));
    first_ = field(UiText("First Name", "First Name"), false);
    lastLabel_ = label(withColon(UiText("Last Name", "Last Name")));
    last_ = field(UiText("Last Name", "Last Name"), false);

    terms_ = new CAmbelButton(this, IDC_TERMS);
    terms_->SetImages(IDB_RADIO_OFF, IDB_RADIO_OFF, IDB_RADIO_ON);
    terms_->SetToggle(0, 4, true);
    terms_->setAccessibleName(UiText("quenor_11", "Terms and Conditions"));
    termsLink_ = new CHyperLink(this, UiText("quenor_11", "Terms and Conditions"));
    termsLink_->SetFontSize(14);
    termsLink_->SetFarEast(farEast);

    detailsLink_ = new CHyperLink(this, UiText("words_details", "Details"));
    detailsLink_->SetFontSize(13);
    detailsLink_->SetFarEast(farEast);
    // Each click of Details flips detailsOpen_ and lays out again, which adds or removes the
    // quoted reply under the error line.
    detailsRelay_ = new ClickRelay(this, [this] {
        detailsOpen_ = !detailsOpen_;
        LayOut();
    });
    // The link notifies the relay and not the page, so its clicks do not reach OnWizMessage.
    detailsLink_->SetNotifyTarget(detailsRelay_);
    // The link stays hidden until LayOut finds reply details to show.
    detailsLink_->hide();
    error_ = new CErrorStatic(this);
    error_->SetFontSize(13);
    error_->SetFarEast(farEast);
    emailMark_ = new CImageBox(this, IDB_ICON_WARNING);
    emailMark_->resize(25, 25);
    passwordMark_ = new CImageBox(this, IDB_ICON_WARNING);
    passwordMark_->resize(25, 25);

    // Leaving an empty email field raises no error; any other text is checked.
    connect(email_, &QLineEdit::editingFinished, this, [this] {
        if (!email_->text().isEmpty())
            CheckEmail();
    });
    // Once the email is marked, each keystroke checks it again, so the mark clears as soon as the
    // address passes.
    connect(email_, &QLineEdit::textChanged, this, [this] {
        if (emailMarked_)
            CheckEmail();
    });
    // Passwords are only compared in sign-up mode, and only once the confirmation holds text.
    auto passwordsLeft = [this] {
        if (mode_ == 2 && !confirm_->text().isEmpty())
            CheckPasswords();
    };
    connect(password_, &QLineEdit::editingFinished, this, passwordsLeft);
    connect(confirm_, &QLineEdit::editingFinished, this, passwordsLeft);

    AddBackButton();
    next_ = AddNextButton();
    AddVersionLabel();
    AddTitleButtons();
    SetInitialFocus(email_);
    // LayOut runs before RestoreDraft so the page is arranged even without a draft; RestoreDraft
    // lays out again after refilling the form.
    LayOut();
    RestoreDraft();
}

// Back and then Next again finds the form as it was left: the option, the fields, the terms.
void CMyquenorServiceDlg::KeepDraft() {
    CWizardData::CloudDraft& d = Host()->Data().cloudDraft;
    d.kept = true;
    d.mode = mode_;
    d.terms = terms_->isChecked();
    d.email = email_->text().toStdString();
    d.password = password_->text().toStdString();
    d.confirm = confirm_->text().toStdString();
    d.first = first_->text().toStdString();
    d.last = last_->text().toStdString();
}

void CMyquenorServiceDlg::RestoreDraft() {
    const CWizardData::CloudDraft& d = Host()->Data().cloudDraft;
    if (!d.kept)
        return;
    // ChooseMode clears the email and password fields, so it has to run before the saved texts are
    // put back.
    ChooseMode(d.mode);
    email_->setText(QString::fromStdString(d.email));
    password_->setText(QString::fromStdString(d.password));
    confirm_->setText(QString::fromStdString(d.confirm));
    first_->setText(QString::fromStdString(d.first));
    last_->setText(QString::fromStdString(d.last));
    // The terms box is set last and LayOut follows, so the Next state comes from the restored
    // terms.
    terms_->setChecked(d.terms);
    LayOut();
}

// Once the page is done with, the typed passwords are not kept anywhere.
void CMyquenorServiceDlg::DropDraft() {
    CWizardData::CloudDraft& d = Host()->Data().cloudDraft;
    // The characters are overwritten with zeros before the strings are emptied.
    for (std::string* secret : {&d.password, &d.confirm}) {
        std::fill(secret->begin(), secret->end(), '\0');
        secret->clear();
    }
    // Resetting the whole draft also clears kept, so the next visit to the page starts from an
    // empty form.
    d = {};
}

QString CMyquenorServiceDlg::ErrorText() const {
    const QString reply = Reply();
    // A stored cloud reply comes first and is turned into a refusal sentence; otherwise the local
    // check error of the current mode is shown, and mode 3 has none.
    if (!reply.isEmpty())
        return FailureSentence(DescribeFailure(Failure::CloudRefused, reply.toStdString()));
    return mode_ == 1 ? signInError_ : mode_ == 2 ? signUpError_ : QString();
}

QString CMyquenorServiceDlg::ErrorDetails() const {
    return Quoted(Reply());
}

bool CMyquenorServiceDlg::EmailMarkShown() const { return !emailMark_->isHidden(); }
bool CMyquenorServiceDlg::PasswordMarkShown() const { return !passwordMark_->isHidden(); }

void CMyquenorServiceDlg::ShowAnswer(const QString& text) {
    (mode_ == 2 ? signUpReply_ : signInReply_) = text;
    detailsOpen_ = false;
    LayOut();
}

// Both modes get the same text and both replies are dropped, so ErrorText falls back to this text;
// callers lay out afterwards.
void CMyquenorServiceDlg::SetBothErrors(const QString& text) {
    signInError_ = text;
    signUpError_ = text;
    signInReply_.clear();
    signUpReply_.clear();
    detailsOpen_ = false;
}

void CMyquenorServiceDlg::ChooseMode(int mode) {
    // Any mode outside 1 to 3 leaves the page unchanged.
    if (mode < 1 || mode > 3)
        return;
    SetBothErrors({});
    emailMarked_ = passwordMarked_ = false;
    // Only the email and passwords are cleared; the first and last names survive a change of
    // option.
    email_->clear();
    password_->clear();
    confirm_->clear();
    mode_ = mode;
    for (int i = 0; i < 3; ++i) {
        options_[static_cast<size_t>(i)]->setChecked(i == mode - 1);
        options_[static_cast<size_t>(i)]->update();
    }
    LayOut();
}

void CMyquenorServiceDlg::LayOut() {
    const bool fields = mode_ != 3;
    const bool signUp = mode_ == 2;
    // Rows stack from kFieldsTop in steps of kRowStep. In sign-up mode email is at 286, password
    // at 322, confirm at 358, names at 394 and terms at 430, and the error line starts at 466.
    // Sign-in puts the error line at 358.
    int top = kFieldsTop;
    auto row = [&](CAmbelStatic* l, QLineEdit* f, bool shown) {
        l->setVisible(shown);
        f->setVisible(shown);
        // A hidden row takes no room, so the rows below it move up.
        if (!shown)
            return;
        l->setGeometry(kLabelLeft - 20, top, kLabelWidth, kFieldHeight);
        f->setGeometry(kFieldLeft, top, kFieldWidth, kFieldHeight);
        top += kRowStep;
    };
    const int emailTop = top;
    row(emailLabel_, email_, fields);
    const int passwordTop = top;
    row(passwordLabel_, password_, fields);
    row(confirmLabel_, confirm_, signUp);
    // First and last name share one row.
    firstLabel_->setVisible(signUp);
    first_->setVisible(signUp);
    lastLabel_->setVisible(signUp);
    last_->setVisible(signUp);
    if (signUp) {
        firstLabel_->setGeometry(kLabelLeft - 20, top, kLabelWidth, kFieldHeight);
        first_->setGeometry(kFieldLeft, top, 150, kFieldHeight);
        lastLabel_->setGeometry(kFieldLeft + 150, top, 100, kFieldHeight);
        // The last-name field starts at 290 + 258 = 548 and ends at 738.
        last_->setGeometry(kFieldLeft + 258, top, 190, kFieldHeight);
        top += kRowStep;
        terms_->setGeometry(kFieldLeft, top + 2, 25, 25);
        termsLink_->setGeometry(kFieldLeft + 34, top, 400, kFieldHeight);
        top += kRowStep;
    }
    terms_->setVisible(signUp);
    termsLink_->setVisible(signUp);

    const QString details = ErrorDetails();
    QString text = ErrorText();
    // The quoted reply is added on its own line only while Details is open.
    if (detailsOpen_ && !details.isEmpty())
        text += QLatin1Char('\n') + details;
    error_->SetText(text);
    error_->setVisible(fields && !text.isEmpty());
    if (fields && !text.isEmpty()) {
        // As tall as the text needs, within the room above Back and Next; the Details link
        // stands to the right of it, so it takes none of that room.
        const int width = details.isEmpty() ? kErrorWidth : kErrorWidth - 70;
        // Measured as the label lays its lines out, so what is measured is what is drawn.
        const int need =
            static_cast<int>(std::ceil(WrappedText(text, error_->TextFont(), width).Height()));
        // The height is capped at 532 - top; in sign-up mode that leaves 532 - 466 = 66 pixels.
        error_->setGeometry(kFieldLeft, top, width, std::min(need + 4, 532 - top));
        // With a width of 390, the link starts at 290 + 390 + 12 = 692 and is 156 pixels wide,
        // ending at x 848.
        detailsLink_->setGeometry(kFieldLeft + width + 12, top, 860 - 12 - (kFieldLeft + width + 12),
                                  22);
    }
    detailsLink_->setVisible(fields && !details.isEmpty());

    // The cloud's codes mark the fields they are about, whatever the sentence says.
    const CloudFieldMarks codes = MarksForCloudErrors(signInReply_.toStdString(),
                                                      signUpReply_.toStdString());
    // A mark shows for a failed local check or for a cloud code, and never in mode 3.
    const bool emailMark = fields && (emailMarked_ || codes.email);
    const bool passwordMark = fields && (passwordMarked_ || codes.password);
    // The marks sit 8 pixels right of the fields, at x 290 + 330 + 8 = 628, on the email and
    // password rows.
    emailMark_->move(kFieldLeft + kFieldWidth + 8, emailTop + 2);
    emailMark_->setVisible(emailMark);
    passwordMark_->move(kFieldLeft + kFieldWidth + 8, passwordTop + 2);
    passwordMark_->setVisible(passwordMark);
    email_->setStyleSheet(FieldStyle(emailMark ? kRed : ControlStyle::kFrameGrey));

    // Next stays disabled while a sequence runs, and in sign-up mode until the terms are accepted.
    next_->setEnabled(!busy_ && (mode_ != 2 || terms_->isChecked()));
    ArrangeTabOrder();
}

bool CMyquenorServiceDlg::CheckEmail() {
    const bool ok = IsAcceptableEmail(email_->text().toStdString());
    if (ok) {
        // A passing address clears the errors only if the email check had set them, so other
        // errors stay.
        if (emailMarked_) {
            emailMarked_ = false;
            SetBothErrors({});
        }
    } else {
        // A failing address sets the same error for both modes and marks the email field.
        SetBothErrors(UiErrorLine(UiText("quenor_07", "Invalid email address!")));
        emailMarked_ = true;
    }
    LayOut();
    return ok;
}

bool CMyquenorServiceDlg::CheckPasswords() {
    // The two fields must match exactly; two empty fields count as matching.
    const bool ok = password_->text() == confirm_->text();
    if (ok) {
        if (passwordMarked_) {
            passwordMarked_ = false;
            SetBothErrors({});
        }
    } else {
        SetBothErrors(UiErrorLine(UiText("quenor_08", "The passwords doesn't match!")));
        passwordMarked_ = true;
    }
    LayOut();
    return ok;
}

void CMyquenorServiceDlg::OnNext() {
    // A second Next while a sequence runs is ignored.
    if (busy_)
        return;
    if (mode_ == 3) {
        // With no account, cloud access is cleared, the choice is recorded as 3 and the draft is
        // wiped before moving on, with no network work.
        Host()->Cloud().access.clear();
        Host()->Data().cloudChoice = 3;
        DropDraft();
        PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT);
        return;
    }
    // The checks run in order: terms, then email, then passwords in sign-up mode. The first to
    // fail stops here with its error shown.
    if (mode_ == 2 && !terms_->isChecked())
        return;
    if (!CheckEmail())
        return;
    if (mode_ == 2 && !CheckPasswords())
        return;
    SetBothErrors({});
    const std::string email = email_->text().toStdString();
    const std::string password = password_->text().toStdString();
    cloud::Account account{email, password, confirm_->text().toStdString(),
                           first_->text().toStdString(), last_->text().toStdString()};
    // busy_ is set and laid out before the wait, so Next is disabled during it.
    busy_ = true;
    LayOut();
    CNvrDevice* device = &Host()->Device();
    // The work gets the device pointer and copies of the recorder, target, timing, mode and
    // account, so it reads none of the page's members while it runs. It also receives the stop
    // token the panel supplies.
    const CloudOutcome outcome = RunBehindWaitingPanel(
        this, UiText("Waiting", "Waiting"), kWaitTicks,
        [device, recorder = recorder_, target = target_, timing = timing_, mode = mode_,
         account](std::stop_token stop) {
            // Mode 1 signs in with email and password only; mode 2 signs up with the whole
            // account.
            return mode == 1 ? RunCloudSignIn(*device, recorder, target, account.email,
                                              account.password, stop, timing)
                             : RunCloudSignUp(*device, recorder, target, account, stop, timing);
        });
    busy_ = false;
    // On success the email, password and mode go into the wizard data before the draft is wiped
    // and the wizard moves on.
    if (outcome.success) {
        Host()->Data().cloudEmail = email;
        Host()->Data().cloudPassword = password;
        Host()->Data().cloudChoice = mode_;
        DropDraft();
        PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT);
        return;
    }
    const QString answer = QString::fromStdString(outcome.errorText);
    // The failure text is kept in the slot of the mode that ran, and the details start closed.
    if (mode_ == 1)
        signInReply_ = answer;
    else
        signUpReply_ = answer;
    detailsOpen_ = false;
    LayOut();
    if (outcome.networkFailure) {
        // The detail is stored before posting, because the pop-up is built later, when the message
        // arrives.
        failureDetail_ = QString::fromStdString(outcome.failureDetail);
        PostWizMessage(this, kMsgNetworkFailed,
                       static_cast<int>(outcome.certificateRefused ? Failure::CloudCertificate
                                        : outcome.recorderStepFailed ? Failure::CloudNotRecorded
                                                                     : Failure::CloudUnreachable));
    }
}

bool CMyquenorServiceDlg::OnWizMessage(int message, qintptr wParam, qintptr lParam) {
    switch (message) {
    case WM_BUTTON_TOGGLED:
        // Values 1 to 3 come from the option buttons and change the mode; 4 is the terms box,
        // which only needs a new layout to update Next. Other values are swallowed.
        if (wParam >= 1 && wParam <= 3)
            ChooseMode(static_cast<int>(wParam));
        else if (wParam == 4)
            LayOut();
        return true;
    case WM_TEXT_CLICKED:
        // A text click that reaches the page opens the terms pop-up.
        ShowPopup(POPUP_TERMS);
        return true;
    case kMsgNetworkFailed: {
        // wParam carries the Failure chosen in OnNext, and failureDetail_ holds the detail saved
        // with it.
        ShowPopup(POPUP_ERROR, FailurePopup(static_cast<Failure>(wParam), failureDetail_));
        return true;
    }
    default:
        return CWizardPage::OnWizMessage(message, wParam, lParam);
    }
}

void CMyquenorServiceDlg::OnControl(int id) {
    if (id == IDC_NEXT) {
        OnNext();
        return;
    }
    // While a sequence runs, Back does nothing.
    if (busy_ && id == IDC_BACK)
        return;
    if (id == IDC_BACK)
        KeepDraft();
    CWizardPage::OnControl(id);
}
