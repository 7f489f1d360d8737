#include "ui/pages/MyquenorServiceDlg.h"

#include "core/net/CloudProtocol.h"
#include "core/setup/CloudFieldMarks.h"
#include "core/setup/EmailRule.h"
#include "core/setup/RecorderLogin.h"
#include "core/setup/WorkBounds.h"
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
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

#include <QFontMetrics>
#include <QLineEdit>

namespace {
// Asked for by the page itself after a sequence came back: wParam 1 for a refused certificate.
constexpr int kMsgNetworkFailed = WM_USER + 211;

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
constexpr QRgb kRed = 0xFFFF0000;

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
    recorder_.httpPort = login.port > 0 ? login.port : 80;
    recorder_.user = "admin";
    recorder_.adminPassword = host->Data().adminPassword;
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
    description->setGeometry(90, 96, 680, 64);

    const QString optionTexts[3] = {
        UiText("quenor_02", "I already have a myquenor accoount."),
        UiText("quenor_03", "I want to sign up for a new account."),
        UiText("quenor_04", "I don't want to use the myquenor service. (You will not be able to "
                            "access your NVR remotely if you choose this option)."),
    };
    const int optionIds[3] = {IDC_EXISTING, IDC_NEW, IDC_NONE};
    const int optionTops[3] = {166, 198, 230};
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
        caption->setGeometry(kLabelLeft + 36, optionTops[i], 600, i == 2 ? 46 : 30);
    }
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
    firstLabel_ = label(UiText("First Name", "First Name"));
    first_ = field(UiText("First Name", "First Name"), false);
    lastLabel_ = label(UiText("Last Name", "Last Name"));
    last_ = field(UiText("Last Name", "Last Name"), false);

    terms_ = new CAmbelButton(this, IDC_TERMS);
    terms_->SetImages(IDB_RADIO_OFF, IDB_RADIO_OFF, IDB_RADIO_ON);
    terms_->SetToggle(0, 4, true);
    terms_->setAccessibleName(UiText("quenor_11", "Terms and Conditions"));
    termsLink_ = new CHyperLink(this, UiText("quenor_11", "Terms and Conditions"));
    termsLink_->SetFontSize(14);
    termsLink_->SetFarEast(farEast);

    error_ = new CErrorStatic(this);
    error_->SetFontSize(13);
    error_->SetFarEast(farEast);
    emailMark_ = new CImageBox(this, IDB_ICON_WARNING);
    emailMark_->resize(25, 25);
    passwordMark_ = new CImageBox(this, IDB_ICON_WARNING);
    passwordMark_->resize(25, 25);

    connect(email_, &QLineEdit::editingFinished, this, [this] {
        if (!email_->text().isEmpty())
            CheckEmail();
    });
    connect(email_, &QLineEdit::textChanged, this, [this] {
        if (emailMarked_)
            CheckEmail();
    });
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
    LayOut();
}

QString CMyquenorServiceDlg::ErrorText() const {
    return mode_ == 1 ? signInError_ : mode_ == 2 ? signUpError_ : QString();
}

bool CMyquenorServiceDlg::EmailMarkShown() const { return !emailMark_->isHidden(); }
bool CMyquenorServiceDlg::PasswordMarkShown() const { return !passwordMark_->isHidden(); }

void CMyquenorServiceDlg::ShowAnswer(const QString& text) {
    (mode_ == 2 ? signUpError_ : signInError_) = text;
    LayOut();
}

void CMyquenorServiceDlg::SetBothErrors(const QString& text) {
    signInError_ = text;
    signUpError_ = text;
}

void CMyquenorServiceDlg::ChooseMode(int mode) {
    if (mode < 1 || mode > 3)
        return;
    SetBothErrors({});
    emailMarked_ = passwordMarked_ = false;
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
    int top = kFieldsTop;
    auto row = [&](CAmbelStatic* l, QLineEdit* f, bool shown) {
        l->setVisible(shown);
        f->setVisible(shown);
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
        last_->setGeometry(kFieldLeft + 258, top, 190, kFieldHeight);
        top += kRowStep;
        terms_->setGeometry(kFieldLeft, top + 2, 25, 25);
        termsLink_->setGeometry(kFieldLeft + 34, top, 400, kFieldHeight);
        top += kRowStep;
    }
    terms_->setVisible(signUp);
    termsLink_->setVisible(signUp);

    const QString text = ErrorText();
    error_->SetText(text);
    error_->setVisible(fields && !text.isEmpty());
    if (fields && !text.isEmpty()) {
        // As tall as the text needs, within the room above Back and Next.
        const QRect need = error_->fontMetrics().boundingRect(
            QRect(0, 0, kErrorWidth, 400), Qt::TextWordWrap, text);
        error_->setGeometry(kFieldLeft, top, kErrorWidth, std::min(need.height() + 10, 528 - top));
    }

    const CloudFieldMarks codes = MarksForCloudErrors(signInError_.toStdString(),
                                                      signUpError_.toStdString());
    const bool emailMark = fields && (emailMarked_ || codes.email);
    const bool passwordMark = fields && (passwordMarked_ || codes.password);
    emailMark_->move(kFieldLeft + kFieldWidth + 8, emailTop + 2);
    emailMark_->setVisible(emailMark);
    passwordMark_->move(kFieldLeft + kFieldWidth + 8, passwordTop + 2);
    passwordMark_->setVisible(passwordMark);
    email_->setStyleSheet(FieldStyle(emailMark ? kRed : ControlStyle::kFrameGrey));

    next_->setEnabled(!busy_ && (mode_ != 2 || terms_->isChecked()));
    ArrangeTabOrder();
}

bool CMyquenorServiceDlg::CheckEmail() {
    const bool ok = IsAcceptableEmail(email_->text().toStdString());
    if (ok) {
        if (emailMarked_) {
            emailMarked_ = false;
            SetBothErrors({});
        }
    } else {
        SetBothErrors(UiErrorLine(UiText("quenor_07", "Invalid email address!")));
        emailMarked_ = true;
    }
    LayOut();
    return ok;
}

bool CMyquenorServiceDlg::CheckPasswords() {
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
    if (busy_)
        return;
    if (mode_ == 3) {
        Host()->Cloud().access.clear();
        PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT);
        return;
    }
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
    busy_ = true;
    LayOut();
    CNvrDevice* device = &Host()->Device();
    const CloudOutcome outcome = RunBehindWaitingPanel(
        this, UiText("Waiting", "Waiting"), kWaitTicks,
        [device, recorder = recorder_, target = target_, timing = timing_, mode = mode_,
         account](std::stop_token stop) {
            return mode == 1 ? RunCloudSignIn(*device, recorder, target, account.email,
                                              account.password, stop, timing)
                             : RunCloudSignUp(*device, recorder, target, account, stop, timing);
        });
    busy_ = false;
    if (outcome.success) {
        Host()->Data().cloudEmail = email;
        Host()->Data().cloudPassword = password;
        PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT);
        return;
    }
    const QString answer = QString::fromStdString(outcome.errorText);
    if (mode_ == 1)
        signInError_ = answer;
    else
        signUpError_ = answer;
    LayOut();
    if (outcome.networkFailure)
        PostWizMessage(this, kMsgNetworkFailed, outcome.certificateRefused ? 1 : 0);
}

bool CMyquenorServiceDlg::OnWizMessage(int message, qintptr wParam, qintptr lParam) {
    switch (message) {
    case WM_BUTTON_TOGGLED:
        if (wParam >= 1 && wParam <= 3)
            ChooseMode(static_cast<int>(wParam));
        else if (wParam == 4)
            LayOut();
        return true;
    case WM_TEXT_CLICKED:
        ShowPopup(POPUP_TERMS);
        return true;
    case kMsgNetworkFailed: {
        PopupParams error;
        error.text1 = wParam == 1
                          ? UiText("quenor_cert", "The myquenor service could not prove its "
                                                  "identity (certificate refused); nothing was "
                                                  "sent to it.")
                          : UiText("Check Network Failed!", "Check network Failed!");
        ShowPopup(POPUP_ERROR, error);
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
    if (busy_ && id == IDC_BACK)
        return;
    CWizardPage::OnControl(id);
}
