/*
 * Routes each pop-up. It logs the request and returns a standing answer if one is set. Otherwise
 * it lays an overlay over the page's parent, opens the pop-up page a moment later and runs it
 * modally. The overlay's run then ends with the kind's result rule.
 */
#include "ui/app/TransparentPage.h"

#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/pages/PopupFactory.h"
#include "ui/pages/PopupPage.h"

#include <QAccessible>
#include <QPainter>
#include <QTimer>

int CTransparentPage::Show(QWidget* page, int kind, const PopupParams& params) {
    PopupBroker::Record(kind, params);
    if (auto answer = PopupBroker::AnswerFor(kind))
        return OverlayResult(kind, answer->result);
    if (ResultRuleFor(kind) == PopupResultRule::UnknownKind || !page)
        return IDCANCEL;
    // The overlay covers the page host (the page's parent), whatever page asked.
    QWidget* host = page->parentWidget() ? page->parentWidget() : page;
    // The overlay lives on the stack and is destroyed as soon as Show returns.
    CTransparentPage overlay(host, kind, params);
    return overlay.Run();
}

CTransparentPage::CTransparentPage(QWidget* host, int kind, const PopupParams& params)
    : QWidget(host), kind_(kind), params_(params) {
    setFixedSize(860, 640);
    move(0, 0);
    setAttribute(Qt::WA_NoSystemBackground);
    setProperty("skarvelRole", static_cast<int>(QAccessible::Pane)); // holds the pop-up dialog
}

CTransparentPage::~CTransparentPage() {
    // Destroys the pop-up before run_ and the widget base are torn down.
    popup_.reset();
}

void CTransparentPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Alpha 153 of 255: black at 60 % opacity.
    p.fillRect(rect(), QColor(0, 0, 0, kDimAlpha));
}

int CTransparentPage::Run() {
    show();
    raise();
    setFocus();
    // The pop-up opens a moment after the dimming, as the overlay always has.
    QTimer::singleShot(50, this, [this] { OpenPopup(); });
    // Blocks until OpenPopup calls End; the single-shot timer fires inside this loop.
    return run_.Exec();
}

void CTransparentPage::ShowStill() {
    show();
    raise();
    popup_ = CreatePopupPage(this, kind_, params_);
    if (popup_)
        popup_->show();
}

void CTransparentPage::OpenPopup() {
    popup_ = CreatePopupPage(this, kind_, params_);
    // If no pop-up page can be built, the result counts as IDCANCEL.
    int popupResult = IDCANCEL;
    if (popup_) {
        popupResult = popup_->Exec();
        // The pop-up is destroyed before the run ends, so none of it outlives Show.
        popup_.reset();
    }
    hide();
    run_.End(OverlayResult(kind_, popupResult));
}
