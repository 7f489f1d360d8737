// Renders the wizard to PNG without a display: any page, any pop-up kind, the About box, in any
// language, either the page host alone (860 x 640) or the whole window with its shadow.
//
//   skarvel-screenshot --page 7 --lang 21 --out page7-jp.png
//   skarvel-screenshot --page 3 --popup 2 --window --out led.png
//   skarvel-screenshot --page 10 --popup 5 --number1 1 --number2 1 --out format-warning.png
//   skarvel-screenshot --all shots/ --lang 6      (every page and pop-up kind)
//   skarvel-screenshot --page 12 --popup 7 --number1 1 --camera KCM-5600X --text ab
//       (the camera password pop-up after "ab" was typed and Apply pressed: what it says then)
//   skarvel-screenshot --page 12 --popup 7 --camera KCM-5610X --text abc123
//       (the enter variant after Apply: its checking state, as no camera answers here)
//   skarvel-screenshot --page 12 --popup 21 --text "KCM-1000X (10.0.0.25)"   (removal question)
//   skarvel-screenshot --page 14 --shown   (the summary with its passwords shown)
//   skarvel-screenshot --all shots/ --lang 21 --scale 1.5   (at 150 %: 1290 x 960 pixels)
//   skarvel-screenshot --page 9 --popup 14 --failure 2 --detail "400 Bad Request" --details-open
//       (the error pop-up as a page raises it for that failure kind, core/lang/FailureWords.h,
//       with its Details opened)
// The offscreen platform is chosen unless QT_QPA_PLATFORM is already set. --scale sets Qt's
// scale factor (QT_SCALE_FACTOR) before the application starts, so every widget and picture is
// drawn at that device pixel ratio. --report prints, per picture file, the artwork not drawn at
// that ratio ("BLURRY ...") and the texts that do not fit their boxes ("CLIPPED ...").
#include "core/lang/Languages.h"
#include "ui/pages/CameraPasswordSlots.h"
#include "ui/app/AboutDlg.h"
#include "ui/app/InterDialog.h"
#include "core/lang/LanguageTables.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/app/TransparentPage.h"
#include "ui/pages/WizardPage.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ui/pages/CameraPwdPage.h"
#include "ui/pages/ErrorPage.h"
#include "ui/pages/MyquenorServiceDlg.h"
#include "ui/pages/SummaryDlg.h"
#include "ui/app/FailureText.h"
#include "ui/controls/HyperLink.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/WaitingPage.h"
#include "ui/app/UiText.h"
#include "ScaleReport.h"
#include "tools/SampleRun.h"

#include <atomic>

namespace {
struct Shot {
    int page = 1;
    int popup = 0;
    bool about = false;
    bool waiting = false; // the waiting panel as a format run shows it
    bool window = false;
    bool report = false; // print blurry pictures and text that does not fit
    int lang = 0;
    int cloudMode = 0; // page 13: the option to show (1-3)
    bool shown = false; // page 14: passwords shown
    int failure = -1;  // the error pop-up as the pages raise it for this failure kind
    bool detailsOpen = false; // the error pop-up (or page 13's answer) with its Details open
    PopupParams params;
};


bool Render(const Shot& shot, const QString& out) {
    // Screenshots never search: no adapters, so nothing leaves the machine.
    DeviceSearchOptions noNetwork;
    noNetwork.adapters = [] { return std::vector<std::string>{}; };
    CSkarvelDlg dlg(/*writeIcon=*/false, noNetwork);
    if (shot.lang != 0) {
        SetCurrentLanguage(shot.lang);
        if (!WriteLanguageTable(shot.lang))
            std::fprintf(stderr,
                         "note: language %d has no built-in table; texts follow the missing-table "
                         "rule\n",
                         shot.lang);
    }
    dlg.show();
    dlg.StartHostNow();
    CInterDialog* host = dlg.Host();
    if (shot.page >= 13)
        FillSampleRun(*host);
    host->ShowPage(shot.page);
    if (auto* cloud = qobject_cast<CMyquenorServiceDlg*>(host->ShownPage())) {
        if (shot.cloudMode)
            cloud->ChooseMode(shot.cloudMode);
        if (!shot.popup && !shot.params.text1.isEmpty())
            cloud->ShowAnswer(shot.params.text1);
        if (shot.detailsOpen && cloud->DetailsLink()->isVisible()) {
            QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QCoreApplication::sendEvent(cloud->DetailsLink(), &space);
            QCoreApplication::processEvents();
        }
    }
    if (auto* summary = qobject_cast<CSummaryDlg*>(host->ShownPage()); summary && shot.shown)
        summary->ShowPasswords(true);
    std::unique_ptr<CTransparentPage> overlay;
    std::unique_ptr<CAboutDlg> about;
    if (shot.popup) {
        PopupParams params = shot.params;
        if (shot.failure >= 0) // in the language chosen above
            params = FailurePopup(static_cast<Failure>(shot.failure), shot.params.text2);
        // The preview bubble points at the icon it was opened from: row 1's on the camera page.
        if (shot.popup == POPUP_PREVIEW && params.anchor.isNull())
            params.anchor = QPoint(516, 288);
        overlay = std::make_unique<CTransparentPage>(host, shot.popup, params);
        overlay->ShowStill();
        if (auto* error = overlay->findChild<CErrorPage*>(); error && shot.detailsOpen)
            error->ShowDetails(true);
        // The camera password pop-up with a text: typed into its fields and applied, so it shows
        // its answer to that password. A password that passes the checks goes to a widget that
        // ignores it, never to a camera.
        auto* cameraPopup = overlay->findChild<CCameraPwdPage*>();
        if (cameraPopup && shot.params.camera && !shot.params.text1.isEmpty()) {
            static QWidget sink;
            shot.params.camera->page = &sink;
            for (auto* field : cameraPopup->findChildren<QLineEdit*>())
                field->setText(shot.params.text1);
            cameraPopup->ApplyButton()->click();
        }
    } else if (shot.about) {
        about = std::make_unique<CAboutDlg>(host);
        about->ShowStill();
    }
    static const std::atomic<int> bay{0}, percent{56};
    std::unique_ptr<CWaitingPage> waiting;
    if (shot.waiting) {
        waiting = std::make_unique<CWaitingPage>(host->ShownPage(), [] { return true; }, 1);
        waiting->SetCaption(UiText("hddformat_14", "Formatting hard drive(s)\u2026"));
        waiting->SetBayProgress(&bay, &percent);
        waiting->ShowStill();
    }
    QApplication::processEvents();
    if (shot.report) {
        // What this picture adds: the pop-up, the About box, or else the page.
        QWidget* root = host->ShownPage();
        if (overlay)
            root = overlay.get();
        else if (about)
            root = about.get();
        else if (waiting)
            root = waiting.get();
        for (const QString& line :
             ScaleReport::BlurryPictures(root) + ScaleReport::ClippedTexts(root))
            std::printf("%s: %s\n", qPrintable(QFileInfo(out).fileName()), qPrintable(line));
    }
    const QPixmap pix = shot.window ? dlg.grab() : host->grab();
    const bool ok = pix.save(out, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(out));
    return ok;
}

int IntArg(const char* v) { return v ? std::atoi(v) : 0; }

// --lang takes the home page's index (0 to 21) or the language's code ("de", "jp", "zh_TW"); a
// value that names none ends the run instead of quietly shooting English.
int LanguageArg(const char* v) {
    for (int i = 0; v && i < kLanguageCount; ++i)
        if (std::to_string(i) == v || !std::strcmp(LanguageAt(i).code, v))
            return i;
    std::fprintf(stderr, "--lang wants 0 to %d or a language code (de, jp, zh_TW, ...), not \"%s\"\n",
                 kLanguageCount - 1, v ? v : "");
    std::exit(2);
}

// The value of --scale, checked before Qt starts; empty when not given. Exits on a bad value.
std::string ScaleArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") != 0)
            continue;
        char* end = nullptr;
        const double scale = std::strtod(argv[i + 1], &end);
        if (end == argv[i + 1] || *end != '\0' || !(scale >= 0.5 && scale <= 4.0)) {
            std::fprintf(stderr, "--scale wants a factor from 0.5 to 4, not \"%s\"\n", argv[i + 1]);
            std::exit(2);
        }
        return argv[i + 1];
    }
    return {};
}
} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string scale = ScaleArgument(argc, argv);
    if (!scale.empty())
        setenv("QT_SCALE_FACTOR", scale.c_str(), 1);
    QApplication app(argc, argv);

    Shot shot;
    QString out = QStringLiteral("shot.png");
    QString allDir;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!std::strcmp(a, "--scale") && v) {
            ++i; // read before Qt started
            continue;
        }
        if (!std::strcmp(a, "--cloud-mode")) {
            shot.cloudMode = IntArg(v), ++i;
            continue;
        }
        if (!std::strcmp(a, "--page")) {
            shot.page = IntArg(v), ++i;
        } else if (!std::strcmp(a, "--popup")) {
            shot.popup = IntArg(v), ++i;
        } else if (!std::strcmp(a, "--lang")) {
            shot.lang = LanguageArg(v), ++i;
        } else if (!std::strcmp(a, "--out") && v) {
            out = QString::fromLocal8Bit(v), ++i;
        } else if (!std::strcmp(a, "--all") && v) {
            allDir = QString::fromLocal8Bit(v), ++i;
        } else if (!std::strcmp(a, "--number1")) {
            shot.params.number1 = IntArg(v), ++i;
        } else if (!std::strcmp(a, "--number2")) {
            shot.params.number2 = IntArg(v), ++i;
        } else if (!std::strcmp(a, "--text") && v) {
            shot.params.text1 = QString::fromLocal8Bit(v), ++i;
        } else if (!std::strcmp(a, "--detail") && v) {
            shot.params.text2 = QString::fromLocal8Bit(v), ++i;
        } else if (!std::strcmp(a, "--failure")) {
            shot.failure = IntArg(v), ++i;
        } else if (!std::strcmp(a, "--details-open")) {
            shot.detailsOpen = true;
        } else if (!std::strcmp(a, "--camera") && v) {
            // The camera password pop-up as the camera page opens it, for this camera name.
            static CameraPasswordSlots cameraSlots;
            cameraSlots.cameraName = QString::fromLocal8Bit(v), ++i;
            shot.params.camera = &cameraSlots;
        } else if (!std::strcmp(a, "--shown")) {
            shot.shown = true;
        } else if (!std::strcmp(a, "--report")) {
            shot.report = true;
        } else if (!std::strcmp(a, "--window")) {
            shot.window = true;
        } else if (!std::strcmp(a, "--about")) {
            shot.about = true;
        } else if (!std::strcmp(a, "--waiting")) {
            shot.waiting = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--page N] [--popup KIND [--number1 N] [--number2 N] "
                         "[--text T] [--detail T] [--failure N] [--details-open] [--camera NAME] | --about | --waiting] [--lang N|CODE] [--window] "
                         "[--scale F] [--report] [--out FILE.png | --all DIR]\n",
                         argv[0]);
            return 2;
        }
    }

    if (allDir.isEmpty())
        return Render(shot, out) ? 0 : 1;

    QDir().mkpath(allDir);
    bool ok = true;
    const QString suffix =
        QStringLiteral("-lang%1%2.png")
            .arg(shot.lang)
            .arg(scale.empty() ? QString() : QStringLiteral("@") + QString::fromStdString(scale) +
                                                 QStringLiteral("x"));
    for (int page = 1; page <= 14; ++page) {
        Shot s = shot;
        s.page = page;
        ok &= Render(s, allDir + QStringLiteral("/page%1").arg(page, 2, 10, QLatin1Char('0')) +
                            suffix);
    }
    for (int kind = 0; kind <= 24; ++kind) {
        if (!PopupClassName(kind))
            continue;
        Shot s = shot;
        s.popup = kind;
        ok &= Render(s, allDir + QStringLiteral("/popup%1").arg(kind, 2, 10, QLatin1Char('0')) +
                            suffix);
    }
    Shot s = shot;
    s.about = true;
    s.window = true;
    ok &= Render(s, allDir + QStringLiteral("/about") + suffix);
    return ok ? 0 : 1;
}
