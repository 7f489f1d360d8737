/*
 * Implements the pop-up base: a white rounded panel that is a child of the overlay and runs
 * modally through ModalRun. Exec shows and raises the page, then waits in run_.Exec. EndDialog
 * hides the page and hands its result to run_.End. The close cross, the end buttons and Escape all
 * finish through EndDialog. Posted window messages arrive as WizEvents and go to OnWizMessage,
 * while focusInEvent and focusNextPrevChild keep the keyboard focus inside the pop-up.
 */
#include "ui/pages/PopupPage.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/ResourceIds.h"

#include "ui/app/FocusReturn.h"
#include "ui/app/TransparentPage.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

CPopupPage::CPopupPage(QWidget* overlay, const PopupParams& params)
    : QWidget(overlay), params_(params) {
    // The full overlay size is the default panel until a subclass calls SetPanel.
    setFixedSize(860, 640);
    setFocusPolicy(Qt::StrongFocus);
    // Stores the Dialog accessibility role under the skarvelRole property.
    setProperty("skarvelRole", static_cast<int>(QAccessible::Dialog));
}

void CPopupPage::SetPanel(const QRect& r) {
    setFixedSize(r.size());
    // Whatever it points at, a pop-up stays whole inside the window (the overlay covers it).
    QPoint at = r.topLeft();
    // Clamping happens only when the parent is a CTransparentPage; any other parent gets r.topLeft
    // unchanged.
    if (const auto* overlay = qobject_cast<const CTransparentPage*>(parentWidget())) {
        // For an 860 px wide overlay, a 358 px panel at x 700 moves to x 502. If the panel is
        // wider than the overlay, max(0, ...) keeps clamp's upper bound at 0, so the range stays
        // valid and x becomes 0.
        at.setX(std::clamp(at.x(), 0, std::max(0, overlay->width() - r.width())));
        at.setY(std::clamp(at.y(), 0, std::max(0, overlay->height() - r.height())));
    }
    move(at);
}

int CPopupPage::Exec() {
    show();
    raise();
    FocusReturn::FocusStart(this);
    return run_.Exec();
}

void CPopupPage::EndDialog(int result) {
    // The page is hidden before the modal run ends, so it is already off screen when Exec returns.
    hide();
    run_.End(result);
}

CIconButton* CPopupPage::AddCloseCross(const QPoint& topLeft, int result) {
    auto* cross = new CIconButton(this, result, IDB_BTN_POPUP_CLOSE);
    // The 24 x 24 click area starts 5 px up and left of the 14 x 14 cross, leaving a 5 px margin
    // on every side.
    cross->setGeometry(QRect(topLeft - QPoint(5, 5), QSize(24, 24)));
    cross->setAccessibleName(UiText("Close", "Close"));
    // The click ends the pop-up with the same result the button was built with.
    connect(cross, &CAmbelButton::clicked, this, [this, result] { EndDialog(result); });
    return cross;
}

CAmbelButton* CPopupPage::AddEndButton(const QRect& r, const QString& text, int result,
                                       bool primary) {
    auto* b = new CAmbelButton(this, result);
    b->setGeometry(r);
    b->SetText(text);
    // The primary button uses the Next button's four pictures; every other button is drawn as an
    // outline.
    if (primary)
        b->SetImages(IDB_BTN_NEXT_NORMAL, IDB_BTN_NEXT_HOVER, IDB_BTN_NEXT_PRESSED,
                     IDB_BTN_NEXT_DISABLED);
    else
        b->SetDrawMode(CAmbelButton::OutlineMode);
    connect(b, &CAmbelButton::clicked, this, [this, result] { EndDialog(result); });
    return b;
}

CAmbelStatic2* CPopupPage::AddTitle(const QRect& r, const QString& text) {
    auto* title = new CAmbelStatic2(this, text);
    title->setGeometry(r);
    title->SetFontSize(18);
    title->SetBold(true);
    title->SetTextColour(ControlStyle::kThemeBlue);
    title->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->SetFarEast(ControlStyle::FarEastNow());
    // Only the first title names the pop-up, and only if no accessible name was set before.
    if (accessibleName().isEmpty())
        setAccessibleName(text); // screen readers announce the pop-up by its title
    return title;
}

CAmbelStatic2* CPopupPage::AddText(const QRect& r, const QString& text, int pixelSize) {
    auto* body = new CAmbelStatic2(this, text);
    body->setGeometry(r);
    body->SetFontSize(pixelSize);
    body->SetTextColour(ControlStyle::kTextGrey);
    body->SetFarEast(ControlStyle::FarEastNow());
    return body;
}

// By default nothing is handled; event() still consumes the message whatever this returns.
bool CPopupPage::OnWizMessage(int, qintptr, qintptr) { return false; }

bool CPopupPage::event(QEvent* e) {
    // A WizEvent is always consumed here, so it never reaches QWidget::event.
    if (e->type() == WizEvent::Type()) {
        auto* m = static_cast<WizEvent*>(e);
        OnWizMessage(m->message, m->wParam, m->lParam);
        return true;
    }
    return QWidget::event(e);
}

void CPopupPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Rounded corners with a 6 x 6 corner ellipse.
    p.drawRoundedRect(QRectF(rect()), 3, 3);
}

void CPopupPage::keyPressEvent(QKeyEvent* e) {
    // Escape ends the pop-up with IDCANCEL; every other key goes to QWidget.
    if (e->key() == Qt::Key_Escape) {
        EndDialog(IDCANCEL);
        return;
    }
    QWidget::keyPressEvent(e);
}

void CPopupPage::focusInEvent(QFocusEvent* e) {
    // Focus given to the pop-up is passed on to its start control with the same reason. The
    // QPointer becomes null if that control is deleted, and the page then takes the focus itself.
    if (initialFocus_)
        initialFocus_->setFocus(e->reason());
    else
        QWidget::focusInEvent(e);
}

bool CPopupPage::focusNextPrevChild(bool next) {
    // Tab cycles through this pop-up's own controls; the page under the overlay is out of reach.
    QWidget* from = QApplication::focusWidget();
    // If the focus is outside this pop-up, or nowhere, the walk starts from the pop-up itself.
    if (!from || (from != this && !isAncestorOf(from)))
        from = this;
    QWidget* w = from;
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        // After a full turn of the chain with no candidate, it still reports success, so the focus
        // is never passed outside the pop-up.
        if (w == from)
            return true;
        // A candidate must be a visible, enabled descendant that accepts Tab focus; the pop-up
        // itself is skipped.
        if (w != this && isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}
