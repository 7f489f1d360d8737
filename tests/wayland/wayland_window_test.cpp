// The wizard window on a real Wayland compositor (a headless Weston that with_weston.sh
// starts): the translucent frameless surface, pop-ups drawn inside it, minimise and the drag.
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/InterDialog.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelComboBox.h"
#include "ui/pages/HomeDlg.h"
#include "ui/pages/PopupPage.h"
#include "ui/pages/WizardPage.h"
#include "tests/gui/WizardWindow.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {
class WaylandWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
        window_ = StartWizard();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), 10000));
        host_ = window_->Host();
    }

    // Every top-level surface the program shows right now.
    static QList<QWindow*> VisibleSurfaces() {
        QList<QWindow*> shown;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible())
                shown << w;
        return shown;
    }

    std::unique_ptr<CSkarvelDlg> window_;
    CInterDialog* host_ = nullptr;
};

// The whole output as the compositor composed it (weston-screenshooter; with_weston.sh starts
// Weston with the pixman renderer and --debug so it may). Null when it cannot be had.
QImage CompositorShot() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("weston-screenshooter"));
    QTemporaryDir dir;
    if (tool.isEmpty() || !dir.isValid())
        return {};
    QProcess shooter;
    shooter.setWorkingDirectory(dir.path());
    shooter.start(tool, {});
    // Our own loop keeps running meanwhile, so the wizard can answer the compositor.
    QDeadlineTimer deadline(10000);
    while (shooter.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    if (shooter.state() != QProcess::NotRunning || shooter.exitCode() != 0)
        return {};
    const QStringList shots = QDir(dir.path()).entryList({QStringLiteral("*.png")});
    return shots.isEmpty() ? QImage() : QImage(dir.filePath(shots.first())).convertToFormat(
                                            QImage::Format_RGB32);
}

QString ProtocolLog() {
    QFile f(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/wayland-client.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

TEST(WaylandWindow, TranslucentFramelessOnTheCompositorsOutput) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    // The shell draws its background a moment after the compositor starts: wait until the
    // desktop holds still.
    QImage desktop = CompositorShot();
    if (desktop.isNull())
        GTEST_SKIP() << "the compositor offers no screenshot";
    for (int i = 0; i < 50; ++i) {
        QTest::qWait(200);
        const QImage again = CompositorShot();
        if (again == desktop)
            break;
        desktop = again;
    }
    auto window = StartWizard();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 10000));
    QTest::qWait(300);
    const QImage shot = CompositorShot();
    ASSERT_EQ(shot.size(), desktop.size());

    // Where the output changed is where the window shows (below the shell's panel, whose
    // clock may tick meanwhile).
    QRect changed;
    for (int y = 40; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != desktop.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    // No title bar or frame around it: exactly the shadow margin and the page host.
    ASSERT_EQ(changed.size(), QSize(CSkarvelDlg::kWidth, CSkarvelDlg::kHeight));
    const QPoint origin = changed.topLeft();

    // The shadow darkens the desktop without hiding it: 5 px above the page host, half-way
    // along, every channel lies strictly between black and the desktop's own.
    const QPoint band = origin + QPoint(CSkarvelDlg::kWidth / 2, 5);
    const QColor under = desktop.pixelColor(band), over = shot.pixelColor(band);
    for (auto [u, o] : {std::pair{under.red(), over.red()}, {under.green(), over.green()},
                        {under.blue(), over.blue()}}) {
        EXPECT_GT(o, 0) << "the shadow is opaque black";
        EXPECT_LT(o, u) << "the shadow is missing";
    }
    // The far corner is fully transparent: the desktop as it was.
    EXPECT_EQ(shot.pixel(origin), desktop.pixel(origin));

    // The page host shows what the wizard painted.
    const QImage painted = window->Host()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QPoint p : {QPoint(430, 320), QPoint(100, 100), QPoint(700, 460)}) {
        const QColor want = painted.pixelColor(p);
        const QColor got = shot.pixelColor(origin + QPoint(CSkarvelDlg::kHostOffset,
                                                           CSkarvelDlg::kHostOffset) + p);
        EXPECT_LE(std::abs(want.red() - got.red()) + std::abs(want.green() - got.green()) +
                      std::abs(want.blue() - got.blue()), 6)
            << "at " << p.x() << "," << p.y();
    }
}

TEST_F(WaylandWindowTest, FramelessSurfaceOfTheDesignedSize) {
    QWindow* surface = window_->windowHandle();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(window_->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(surface->flags() & Qt::FramelessWindowHint);
    // Qt draws its own title bar on Wayland unless the window is frameless; that would show as
    // margins around our 874 x 654.
    EXPECT_EQ(surface->frameMargins(), QMargins());
    EXPECT_EQ(surface->size(), QSize(CSkarvelDlg::kWidth, CSkarvelDlg::kHeight));
    EXPECT_EQ(host_->geometry(), QRect(7, 7, 860, 640));
    EXPECT_EQ(VisibleSurfaces(), QList<QWindow*>{surface});
}

TEST_F(WaylandWindowTest, PopupsAreDrawnInsideTheWindow) {
    // A pop-up page: one surface while it is open, and it lies within the page host.
    CWizardPage* page = host_->ShownPage();
    QList<QWindow*> during;
    QRect popupRect;
    QTimer::singleShot(150, [&] {
        during = VisibleSurfaces();
        for (QWidget* w : QApplication::allWidgets())
            if (auto* popup = qobject_cast<CPopupPage*>(w); popup && popup->isVisible()) {
                popupRect = QRect(popup->mapTo(window_.get(), QPoint(0, 0)), popup->size());
                popup->EndDialog(IDOK);
            }
    });
    page->ShowPopup(POPUP_LED_RED);
    EXPECT_EQ(during, QList<QWindow*>{window_->windowHandle()});
    ASSERT_FALSE(popupRect.isEmpty()) << "the pop-up was not shown";
    EXPECT_TRUE(host_->geometry().contains(popupRect)) << popupRect.x() << "," << popupRect.y();

    // The language drop-down opens its list inside the window too.
    auto* home = qobject_cast<CHomeDlg*>(host_->ShownPage());
    ASSERT_NE(home, nullptr);
    home->LanguageList()->ShowDropDown();
    QTest::qWait(100);
    ASSERT_TRUE(home->LanguageList()->DroppedDown());
    EXPECT_EQ(VisibleSurfaces(), QList<QWindow*>{window_->windowHandle()});
}

TEST_F(WaylandWindowTest, MinimiseAndDragKeepTheWindowWhole) {
    // The page's minimise button asks the compositor (xdg-shell has no answer to it: the
    // request is what there is to see); the connection survives and the window stays whole.
    const qsizetype before = ProtocolLog().count(QStringLiteral("set_minimized()"));
    PostWizMessage(host_, WM_WIZ_NAVIGATE, NAV_MINIMIZE);
    QTest::qWait(200);
    EXPECT_EQ(ProtocolLog().count(QStringLiteral("set_minimized()")), before + 1);
    window_->showNormal();
    QTest::qWait(200);
    EXPECT_TRUE(window_->isVisible());

    // A press on the page background hands the drag to the compositor (system move). With
    // no pointer device on a headless compositor it cannot start, and the fallback must not
    // move the page host inside its window.
    CWizardPage* page = host_->ShownPage();
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(400, 20));
    QTest::mouseMove(page, QPoint(450, 60));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(450, 60));
    QTest::qWait(100);
    EXPECT_EQ(host_->geometry(), QRect(7, 7, 860, 640));
    EXPECT_EQ(host_->ShownPageNumber(), 1);
    EXPECT_TRUE(window_->isVisible());
}
