#include "ui/app/SkarvelDlg.h"

#include "ui/app/InterDialog.h"
#include "core/lang/LanguageTables.h"
#include "core/lang/Languages.h"
#include "core/wizard/Messages.h"
#include "core/wizard/Shadow.h"
#include "ui/app/WizMessage.h"
#include "core/platform/EmbeddedResources.h"
#include "core/platform/IconFile.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QList>
#include <QShortcut>
#include <QRegion>
#include <QGuiApplication>
#include <QIcon>
#include <QMetaObject>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

namespace {
QIcon AppIcon() {
    const EmbeddedResource ico = FindEmbeddedResource("ICO", kIconResourceId);
    QIcon icon;
    if (ico) {
        QImage img;
        if (img.loadFromData(ico.data, static_cast<int>(ico.size), "ICO"))
            icon.addPixmap(QPixmap::fromImage(img));
    }
    return icon;
}
} // namespace

CSkarvelDlg::CSkarvelDlg(bool writeIcon, DeviceSearchOptions searchOptions)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("Setup Wizard"));
    // A frame named by its title to screen readers, as a window with a title bar would be.
    setProperty("skarvelRole", static_cast<int>(QAccessible::Window));

    // Every run starts in English.
    SetCurrentLanguage(kEnglish);
    WriteLanguageTable(kEnglish);

    setFixedSize(kWidth, kHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kWidth / 2, kHeight / 2));
    }
    host_ = new CInterDialog(this, std::move(searchOptions));
    host_->move(kHostOffset, kHostOffset);
    host_->hide();
    connect(host_, &CInterDialog::finished, this, &QWidget::close);
    // Alt+F4 where no window manager takes it (it then sends its own close).
    auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    altF4->setContext(Qt::WindowShortcut);
    connect(altF4, &QShortcut::activated, this, [this] { close(); });

    DrawShadow();
    startTimer_ = startTimer(50);
    if (writeIcon)
        WriteIconFile();
}

CSkarvelDlg::~CSkarvelDlg() = default;

void CSkarvelDlg::DrawShadow() {
    constexpr int kBand = 10; // the shadow band around the content
    const ::ShadowImage s = ComputeShadow(kWidth, kHeight);
    const QRect strips[4] = {QRect(0, 0, kWidth, kBand), QRect(0, kHeight - kBand, kWidth, kBand),
                             QRect(0, kBand, kBand, kHeight - 2 * kBand),
                             QRect(kWidth - kBand, kBand, kBand, kHeight - 2 * kBand)};
    for (size_t i = 0; i < shadow_.size(); ++i) {
        const QRect& r = strips[i];
        QImage img(r.size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < r.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < r.width(); ++x)
                row[x] = qRgba(0, 0, 0, s.at(r.x() + x, r.y() + y)); // black: premultiplied as is
        }
        shadow_[i] = {r.topLeft(), std::move(img)};
    }

    // The input shape: every shadowed pixel and the content. One rectangle per run of rows with
    // the same span (a few dozen for the corners, one for the middle); a rectangle per row made
    // the mask cost more than the shadow.
    QList<QRect> spans;
    for (int y = 0; y < kHeight; ++y) {
        const bool contentRow = y >= kBand && y < kHeight - kBand;
        int first = -1, last = -1;
        for (int x = 0; x < kWidth; ++x) {
            if (contentRow && x == kBand) {
                if (first < 0)
                    first = x;
                x = kWidth - kBand - 1; // the content: on to the right-hand band
                last = x;
                continue;
            }
            if (s.at(x, y) == 0)
                continue;
            if (first < 0)
                first = x;
            last = x;
        }
        if (first < 0)
            continue;
        const QRect span(first, y, last - first + 1, 1);
        if (!spans.isEmpty() && spans.back().left() == span.left() &&
            spans.back().right() == span.right() && spans.back().bottom() == y - 1)
            spans.back().setBottom(y);
        else
            spans.append(span);
    }
    QRegion visible;
    visible.setRects(spans.constData(), static_cast<int>(spans.size()));
    // Clicks on fully transparent pixels (the far corners) fall through to what lies below.
    setMask(visible);
}

void CSkarvelDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const ShadowStrip& strip : shadow_)
        p.drawImage(strip.at, strip.image);
    // The host opens once this window is on screen. Its first frame is that moment, so the
    // host starts right after it instead of waiting out the whole start timer, which stays
    // only as the fallback for a window that is never painted (started minimised).
    if (!hostStarted_ && startTimer_)
        QMetaObject::invokeMethod(this, [this] { StartHostNow(); }, Qt::QueuedConnection);
}

void CSkarvelDlg::timerEvent(QTimerEvent* e) {
    if (e->timerId() != startTimer_)
        return QWidget::timerEvent(e);
    killTimer(startTimer_);
    startTimer_ = 0;
    StartHostNow();
}

void CSkarvelDlg::StartHostNow() {
    if (startTimer_) {
        killTimer(startTimer_);
        startTimer_ = 0;
    }
    if (hostStarted_)
        return;
    hostStarted_ = true;
    host_->Start();
    // Decoding the icon takes longer than drawing the shadow; the window system can have it
    // once the home page is on screen.
    QMetaObject::invokeMethod(this, [this] { setWindowIcon(AppIcon()); }, Qt::QueuedConnection);
}

void CSkarvelDlg::closeEvent(QCloseEvent* e) {
    if (!hostStarted_ || host_->Ended()) {
        e->accept();
        return;
    }
    e->ignore();
    // Asked from the host's own turn of the loop, not from inside this event: the question
    // runs a loop of its own.
    QMetaObject::invokeMethod(host_, [host = host_] { host->RequestClose(); },
                              Qt::QueuedConnection);
}

bool CSkarvelDlg::event(QEvent* e) {
    if (e->type() != WizEvent::Type())
        return QWidget::event(e);
    auto* m = static_cast<WizEvent*>(e);
    if (m->message == WM_WIZ_NAVIGATE && m->wParam == NAV_MINIMIZE) {
        showMinimized();
    } else if (m->message == WM_WIZ_MOVE) {
        move(static_cast<int>(m->wParam) - kHostOffset, static_cast<int>(m->lParam) - kHostOffset);
    }
    return true;
}
