#include "ui/pages/SummaryDlg.h"

#include "core/platform/DesktopFolder.h"
#include "core/platform/IconFile.h"
#include "core/setup/DesktopShortcut.h"
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/BaseStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/TitleStatic.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QAccessible>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kSummaryButtonTop = 586;
CSummaryDlg::UrlOpener& Opener() {
    static CSummaryDlg::UrlOpener opener = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

constexpr const char* kLabelStyle = "color:#636566;";
constexpr const char* kValueStyle = "color:#2AA9D1;";

// One rounded box with a heading and label/value rows.
QWidget* Section(QWidget* parent, const QString& heading,
                 const std::vector<std::pair<QString, QString>>& rows, QStringList& texts) {
    auto* box = new QFrame(parent);
    box->setObjectName("summarySection");
    box->setStyleSheet("#summarySection{border:1px solid #D6D8DA;border-radius:8px;"
                       "background:#FFFFFF;}");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(16, 10, 16, 10);
    auto* title = new QLabel(heading, box);
    title->setStyleSheet("font-weight:bold;color:#333333;");
    grid->addWidget(title, 0, 0, 1, 2);
    texts << heading;
    int row = 1;
    for (const auto& [label, value] : rows) {
        auto* l = new QLabel(label, box);
        l->setStyleSheet(kLabelStyle);
        auto* v = new QLabel(value, box);
        v->setStyleSheet(kValueStyle);
        v->setTextFormat(Qt::PlainText); // device and account texts are never markup
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->setWordWrap(true);
        grid->addWidget(l, row, 0, Qt::AlignTop);
        grid->addWidget(v, row, 1);
        texts << label << value;
        ++row;
    }
    grid->setColumnStretch(1, 1);
    return box;
}
} // namespace

void CSummaryDlg::SetUrlOpener(UrlOpener opener) {
    Opener() = opener ? std::move(opener) : [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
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
    table_->setGeometry(130, 176, 600, 390);
    table_->setWidgetResizable(true);
    table_->setFrameShape(QFrame::NoFrame);
    // It takes the focus so the keyboard can scroll it; read as the summary it holds.
    table_->setProperty("skarvelRole", static_cast<int>(QAccessible::Pane));
    table_->setAccessibleName(title->Text());
    auto* content = new QWidget(table_);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(10);
    const QString password = UiText("Password", "Password");
    column->addWidget(Section(content, QStringLiteral("NVR"),
                              {{UiText("IP Address", "IP Address"),
                                QString::fromStdString(data.nvrAddress)},
                               {password, QString::fromStdString(data.adminPassword)}},
                              texts_));
    if (!data.cloudEmail.empty())
        column->addWidget(Section(content, UiText("myquenor", "myquenor"),
                                  {{UiText("Email", "E-mail"),
                                    QString::fromStdString(data.cloudEmail)},
                                   {password, QString::fromStdString(data.cloudPassword)}},
                                  texts_));
    std::vector<std::pair<QString, QString>> cameras;
    for (int i = 0; i < data.CameraCount(); ++i) {
        const CameraRecord* c = data.CameraAt(i);
        if (c->selected != 1)
            continue; // only what the recorder has now: the cameras ticked when Next was pressed
        cameras.emplace_back(QString::fromStdString(c->model),
                             QString::fromStdString(c->address));
    }
    column->addWidget(Section(content, UiText("Cameras", "Cameras"), cameras, texts_));
    column->addStretch(1);
    table_->setWidget(content);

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

QStringList CSummaryDlg::TableTexts() const { return texts_; }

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
        const QUrl url = RecorderUrl();
        if (!url.isValid() || url.host().isEmpty() || !Opener()(url)) {
            PopupParams error;
            error.text1 = UiText("Summary_05", "The browser could not be started:") + " " +
                          url.toString();
            ShowPopup(POPUP_ERROR, error);
        }
        return;
    }
    if (id == IDC_FINISH) {
        OnFinish();
        return;
    }
    CWizardPage::OnControl(id);
}

void CSummaryDlg::OnFinish() {
    const ShortcutChoice choice = ChooseShortcut(Host()->Cloud());
    const std::string icon = UserDataFolder() + "/" + kIconFileName;
    const std::string name = choice.fileName.substr(0, choice.fileName.size() - 8); // no ".desktop"
    std::string path, error;
    if (!WriteDesktopEntry(UserDesktopFolder(), choice.fileName,
                           DesktopEntryText(name, choice.link, icon), path, error)) {
        PopupParams notice;
        notice.text1 = UiText("Summary_06", "The shortcut could not be written:") + " " +
                       QString::fromStdString(error);
        ShowPopup(POPUP_ERROR, notice);
    }
    PostToHost(WM_WIZ_NAVIGATE, NAV_FINISH);
}
