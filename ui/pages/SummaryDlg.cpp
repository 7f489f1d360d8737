#include "ui/pages/SummaryDlg.h"

#include "core/platform/DesktopFolder.h"
#include "core/platform/IconFile.h"
#include "core/platform/ProgramLaunch.h"
#include "core/setup/DesktopShortcut.h"
#include "core/setup/SummaryText.h"
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/UiText.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/BaseStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/TitleStatic.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QAccessible>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// xdg-open either hands the address on and ends with its verdict, or runs the browser itself
// and stays; only a failure within the watch counts. QDesktopServices reports success as soon as
// xdg-open starts, even when no browser is registered, so it cannot tell the person anything.
bool OpenInBrowser(const QUrl& url) {
    const LaunchOutcome outcome = LaunchWatched(
        {"xdg-open", url.toString(QUrl::FullyEncoded).toStdString()}, std::chrono::milliseconds(1500));
    if (outcome == LaunchOutcome::NotFound)
        return QDesktopServices::openUrl(url); // no xdg-open: Qt's own way is all there is
    return outcome != LaunchOutcome::Failed;
}

constexpr int kSummaryButtonTop = 586;
constexpr int kMsgOpenEnded = WM_USER + 240; // wParam: 1 when a browser took the address
CSummaryDlg::UrlOpener& Opener() {
    static CSummaryDlg::UrlOpener opener = OpenInBrowser;
    return opener;
}

constexpr const char* kLabelStyle = "color:#636566;";
constexpr const char* kValueStyle = "color:#2AA9D1;";

CSummaryDlg::PathChooser& Chooser() {
    static CSummaryDlg::PathChooser chooser;
    return chooser;
}

// One rounded box with a heading and label/value rows; secret values are masked and noted.
QWidget* Section(QWidget* parent, const SummarySection& section, std::vector<QLabel*>& texts,
                 std::vector<std::pair<QLabel*, QString>>& secrets) {
    auto* box = new QFrame(parent);
    box->setObjectName("summarySection");
    box->setStyleSheet("#summarySection{border:1px solid #D6D8DA;border-radius:8px;"
                       "background:#FFFFFF;}");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(16, 10, 16, 10);
    const QString heading = QString::fromStdString(section.heading);
    auto* title = new QLabel(heading, box);
    title->setStyleSheet("font-weight:bold;color:#333333;");
    grid->addWidget(title, 0, 0, 1, 2);
    texts.push_back(title);
    int row = 1;
    for (const SummaryRow& r : section.rows) {
        const QString label = QString::fromStdString(r.label);
        const QString value = QString::fromStdString(r.value);
        auto* l = new QLabel(label, box);
        l->setStyleSheet(kLabelStyle);
        auto* v = new QLabel(r.secret ? QString::fromStdString(MaskedSecret()) : value, box);
        v->setStyleSheet(kValueStyle);
        v->setTextFormat(Qt::PlainText); // device and account texts are never markup
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->setWordWrap(true);
        if (r.secret)
            secrets.emplace_back(v, value);
        grid->addWidget(l, row, 0, Qt::AlignTop);
        grid->addWidget(v, row, 1);
        texts.push_back(l);
        texts.push_back(v);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    return box;
}
} // namespace

void CSummaryDlg::SetPathChooser(PathChooser chooser) { Chooser() = std::move(chooser); }

void CSummaryDlg::SetUrlOpener(UrlOpener opener) {
    Opener() = opener ? std::move(opener) : OpenInBrowser;
}

CSummaryDlg::CSummaryDlg(CInterDialog* host) : CWizardPage(host, 14) {
    SetBackground(IDB_BG_PLAIN);
    const bool farEast = ControlStyle::FarEastNow();
    const CWizardData& data = host->Data();
    const int port = host->Search().GetHttpPort(host->Search().FindByMac(data.nvrMac));
    httpPort_ = port > 0 ? port : 80;

    auto* title = new CTitleStatic(this, UiText("Summary_01", "Summary"));
    title->setGeometry(60, 40, 740, 56);
    title->SetAlignment(Qt::AlignCenter);
    title->SetFarEast(farEast);

    // The two button names are emphasised, as the language texts mark them.
    auto* body = new CBaseStatic2(
        this, UiText("Summary_02",
                     "Your NVR now is ready to go! Please remember the folowing information for "
                     "future use and click <br>\"GO TO NVR\"</br> to log in to the NVR for further "
                     "configuration or click <br>\"FINISH\"</br>."));
    body->SetFontSize(14);
    body->SetTextColour(ControlStyle::kTextGrey);
    body->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    body->SetFarEast(farEast);
    body->setGeometry(80, 104, 700, 64);

    table_ = new QScrollArea(this);
    table_->setGeometry(130, 172, 600, 328);
    table_->setWidgetResizable(true);
    table_->setFrameShape(QFrame::NoFrame);
    // It takes the focus so the keyboard can scroll it; read as the summary it holds. The
    // focus shows as the blue ring every control has, so Tab never seems to vanish here.
    table_->setProperty("skarvelRole", static_cast<int>(QAccessible::Pane));
    table_->setStyleSheet(QStringLiteral("QScrollArea{border:2px solid transparent;"
                                         "border-radius:4px;background:transparent;}"
                                         "QScrollArea:focus{border-color:#2AA9D1;}"));
    table_->setAccessibleName(title->Text());
    auto* content = new QWidget(table_);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(10);
    sections_ = ComposeSummary(data, host->Cloud());
    for (const SummarySection& section : sections_)
        column->addWidget(Section(content, section, texts_, secrets_));
    column->addStretch(1);
    table_->setWidget(content);

    show_ = new CAmbelButton(this, IDC_SHOW_PASSWORDS);
    show_->SetDrawMode(CAmbelButton::OutlineMode);
    show_->SetFarEast(farEast);
    show_->setGeometry(130, 508, 260, 32);
    show_->SetText(UiText("cam_25", "Show passwords"));
    connect(show_, &CAmbelButton::clicked, this, [this] { ShowPasswords(!shown_); });
    save_ = new CAmbelButton(this, IDC_SAVE_SUMMARY);
    save_->SetDrawMode(CAmbelButton::OutlineMode);
    save_->SetFarEast(farEast);
    save_->setGeometry(470, 508, 260, 32);
    save_->SetText(UiText("cam_26", "Save summary\u2026"));
    connect(save_, &CAmbelButton::clicked, this, [this] { SaveSummary(); });

    // Below the row where the pages before put Back and Next: a double-click on the cloud or
    // camera page's Next must not land on FINISH, which ends the wizard.
    go_ = AddButton(IDC_GO_TO_NVR, QRect(182, kSummaryButtonTop, 240, 42), IDB_BTN_NEXT_NORMAL,
                         IDB_BTN_NEXT_HOVER, IDB_BTN_NEXT_PRESSED);
    go_->SetText(UiText("Summary_03", "GO TO NVR"));
    finish_ = AddButton(IDC_FINISH, QRect(448, kSummaryButtonTop, 240, 42), IDB_BTN_NEXT_NORMAL,
                             IDB_BTN_NEXT_HOVER, IDB_BTN_NEXT_PRESSED);
    finish_->SetText(UiText("Summary_04", "FINISH"));
    AddVersionLabel();
    AddTitleButtons();
    SetDefaultButton(finish_);
    SetInitialFocus(finish_);
}

QStringList CSummaryDlg::TableTexts() const {
    QStringList texts;
    for (const QLabel* label : texts_)
        texts << label->text();
    return texts;
}

void CSummaryDlg::ShowPasswords(bool show) {
    shown_ = show;
    for (auto& [label, value] : secrets_)
        label->setText(show ? value : QString::fromStdString(MaskedSecret()));
    show_->SetText(show ? UiText("cam_27", "Hide passwords") : UiText("cam_25", "Show passwords"));
}

void CSummaryDlg::SaveSummary() {
    QString path;
    if (Chooser()) {
        path = Chooser()(this);
    } else {
        path = QFileDialog::getSaveFileName(
            this, UiText("cam_26", "Save summary\u2026"),
            QDir::home().filePath(QStringLiteral("KVR-880X summary.txt")),
            QStringLiteral("*.txt"));
    }
    if (path.isEmpty())
        return;
    std::string error;
    if (WriteSummaryFile(QFile::encodeName(path).toStdString(), SummaryPlainText(sections_), error)) {
        save_->SetText(UiText("cam_28", "Summary saved"));
        save_->setToolTip(path);
        return;
    }
    PopupParams notice;
    notice.text1 = UiText("cam_29", "The summary could not be saved:") + " " +
                   QString::fromStdString(error);
    ShowPopup(POPUP_ERROR, notice);
}

QUrl CSummaryDlg::RecorderUrl() const {
    QUrl url;
    url.setScheme("http");
    url.setHost(QString::fromStdString(Host()->Data().nvrAddress));
    if (httpPort_ != 80)
        url.setPort(httpPort_);
    url.setPath("/");
    return url;
}

void CSummaryDlg::OnControl(int id) {
    if (id == IDC_GO_TO_NVR) {
        OpenRecorderPage();
        return;
    }
    if (id == IDC_FINISH) {
        OnFinish();
        return;
    }
    CWizardPage::OnControl(id);
}

// The opener may take its whole watch (1.5 s) to tell whether a browser started: it runs on a
// worker, so the window keeps painting and answering. A second press meanwhile starts nothing.
void CSummaryDlg::OpenRecorderPage() {
    const QUrl url = RecorderUrl();
    if (!url.isValid() || url.host().isEmpty())
        return TellNotOpened(url);
    if (opening_.Running())
        return;
    opening_.Start([this, url](std::stop_token) {
        const bool opened = Opener()(url);
        PostWizMessage(this, kMsgOpenEnded, opened ? 1 : 0);
    });
}

void CSummaryDlg::TellNotOpened(const QUrl& url) {
    // The address stays at hand: on the clipboard and in the message.
    QGuiApplication::clipboard()->setText(url.toString());
    PopupParams error;
    // The address on a line of its own: wrapped inside a sentence it breaks after "http://".
    error.text1 = UiText("Summary_05", "The browser could not be started:") + "\n" +
                  url.toString() + "\n" +
                  UiText("desk_01", "The address has been copied to the clipboard.");
    ShowPopup(POPUP_ERROR, error);
}

bool CSummaryDlg::OnWizMessage(int message, qintptr wParam, qintptr lParam) {
    if (message != kMsgOpenEnded)
        return CWizardPage::OnWizMessage(message, wParam, lParam);
    // No join here: a press handled before this message may already run the next opener.
    // Start and the destructor join what has ended.
    if (!wParam)
        TellNotOpened(RecorderUrl());
    return true;
}

void CSummaryDlg::OnFinish() {
    const HandOffShortcut shortcut = WriteHandOffShortcut(
        Host()->Cloud(), RecorderWebLink(Host()->Data().nvrAddress, httpPort_),
        UserDesktopFolder(), UserDataFolder(), SKARVEL_APP_ID);
    if (!shortcut.written) {
        PopupParams notice;
        notice.text1 = UiText("Summary_06", "The shortcut could not be written:") + " " +
                       QString::fromStdString(shortcut.error);
        ShowPopup(POPUP_ERROR, notice);
    }
    PostToHost(WM_WIZ_NAVIGATE, NAV_FINISH);
}
