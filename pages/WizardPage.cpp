/*
 * Gives every wizard page its shared behaviour. Control ids and drags become WM_WIZ_NAVIGATE and
 * WM_WIZ_MOVE messages posted to the host, and WizEvent objects delivered to the page are unpacked
 * into OnWizMessage. Pop-ups run through CTransparentPage and return their overlay result, and a
 * right click offers the About box.
 */
#include "pages/WizardPage.h"

#include "app/AboutDlg.h"
#include "app/InterDialog.h"
#include "app/Messages.h"
#include "app/TransparentPage.h"
#include "app/WizMessage.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWindow>

CWizardPage::CWizardPage(CInterDialog* host, int number)
    : QWidget(host), host_(host), number_(number) {
    setFixedSize(860, 640);
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::StrongFocus);
}

void CWizardPage::PostToHost(int message, qintptr wParam, qintptr lParam) {
    PostWizMessage(host_, message, wParam, lParam);
}

int CWizardPage::ShowPopup(int kind, const PopupParams& params) {
    return CTransparentPage::Show(this, kind, params);
}

int CWizardPage::ShowPopupThenHome(int kind, const PopupParams& params) {
    const int result = ShowPopup(kind, params);
    if (result == IDOK)
        PostToHost(WM_WIZ_NAVIGATE, NAV_HOME);
    return result;
}

bool CWizardPage::event(QEvent* e) {
    if (e->type() == WizEvent::Type()) {
        auto* m = static_cast<WizEvent*>(e);
        OnWizMessage(m->message, m->wParam, m->lParam);
        // The event counts as handled even when OnWizMessage returns false, so wizard messages
        // never reach QWidget::event.
        return true;
    }
    return QWidget::event(e);
}

bool CWizardPage::OnWizMessage(int message, qintptr wParam, qintptr) {
    if (message == WM_WIZ_POPUP) {
        // The pop-up's result is dropped here; pages that need it call ShowPopup themselves.
        ShowPopup(static_cast<int>(wParam));
        return true;
    }
    return false;
}

void CWizardPage::OnControl(int id) {
    switch (id) {
    case IDC_MINIMIZE:
        PostToHost(WM_WIZ_NAVIGATE, NAV_MINIMIZE);
        break;
    case IDC_CLOSE:
        PostToHost(WM_WIZ_NAVIGATE, NAV_CLOSE);
        break;
    case IDC_NEXT:
        PostToHost(WM_WIZ_NAVIGATE, NAV_NEXT, 0);
        break;
    case IDC_BACK:
        PostToHost(WM_WIZ_NAVIGATE, NAV_BACK, 0);
        break;
    default:
        break;
    }
}

void CWizardPage::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    // Let the window manager move the window where it can; that is smoother and works on
    // Wayland, where a program may not place its own window.
    if (QWindow* w = window()->windowHandle(); w && w->startSystemMove())
        return;
    // This is the fallback drag, used when there is no native window or the system move is
    // refused. It remembers the pointer, and mouseMoveEvent moves the host by hand.
    dragging_ = true;
    lastMouse_ = e->globalPosition().toPoint();
}

void CWizardPage::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_)
        return QWidget::mouseMoveEvent(e);
    const QPoint now = e->globalPosition().toPoint();
    const QPoint hostTopLeft = host_->mapToGlobal(QPoint(0, 0));
    // The host moves by the pointer's travel since the last event. For example, a host at (100,
    // 100) with the pointer going from (300, 200) to (305, 198) gives a target of (105, 98).
    const QPoint target = hostTopLeft + (now - lastMouse_);
    lastMouse_ = now;
    PostToHost(WM_WIZ_MOVE, target.x(), target.y());
}

void CWizardPage::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        dragging_ = false;
    QWidget::mouseReleaseEvent(e);
}

void CWizardPage::contextMenuEvent(QContextMenuEvent* e) {
    // The About box has no system menu to live in here, so the page background offers it.
    QMenu menu(this);
    QAction* about = menu.addAction(CAboutDlg::MenuText());
    // exec blocks until the menu closes and returns the chosen action, or nullptr when the menu is
    // dismissed.
    if (menu.exec(e->globalPos()) == about)
        CAboutDlg::Show(this);
}
