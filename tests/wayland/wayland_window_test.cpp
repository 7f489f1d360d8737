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
} // namespace

TEST_F(WaylandWindowTest, TranslucentFramelessSurface) {
    QWindow* surface = window_->windowHandle();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->format().alphaBufferSize(), 8) << "the shadow needs an alpha channel";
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
    // The page's minimise button asks the compositor; the connection must survive it and the
    // window must come back as it was.
    PostWizMessage(host_, WM_WIZ_NAVIGATE, NAV_MINIMIZE);
    QTest::qWait(200);
    EXPECT_TRUE(window_->windowHandle()->windowStates() & Qt::WindowMinimized);
    window_->showNormal();
    QTest::qWait(200);
    EXPECT_FALSE(window_->windowHandle()->windowStates() & Qt::WindowMinimized);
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
