/*
 * Draws the About box as a child widget covering its 860 x 640 host: a 60 % black veil over the
 * page, a white rounded card with a blue top strip, a bold title and wrapped text. An OK button
 * and a close cross end the shared ModalRun with IDOK or IDCANCEL; Escape and Enter do the same
 * from the keyboard. Tab is kept cycling between the box's own focusable children. Show builds the
 * box on the stack and blocks in Exec until one of those ends the run.
 */
#include "ui/app/AboutDlg.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/app/WizardStyle.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/ResourceIds.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

CAboutDlg::CAboutDlg(QWidget* host)
    : QWidget(host), panel_(200, 190, 460, 260),
      title_(UiText("about_01", "About @@ Setup Wizard")),
      text_(UiText("about_02", "Setup Wizard for the KVR-@@ network video recorder.")) {
    setFixedSize(860, 640);
    setAccessibleName(title_);
    // The same buttons as the pop-ups: the theme's picture button and the close cross.
    auto* ok = new CAmbelButton(this, IDOK);
    ok->SetImages(IDB_BTN_NEXT_NORMAL, IDB_BTN_NEXT_HOVER, IDB_BTN_NEXT_PRESSED,
                  IDB_BTN_NEXT_DISABLED);
    ok->SetText(UiText("OK", "OK"));
    ok->SetFarEast(ControlStyle::FarEastNow());
    // QRect::right() is x + width - 1, so right() is 659 and bottom() is 449; OK's 118 x 43 area
    // starts at (517, 385), 24 px in from the card's right edge.
    ok->setGeometry(panel_.right() - 24 - 118, panel_.bottom() - 64, 118, 43);
    connect(ok, &CAmbelButton::clicked, this, [this] { run_.End(IDOK); });
    auto* cross = new CIconButton(this, IDCANCEL, IDB_BTN_POPUP_CLOSE);
    // The cross's 24 x 24 area starts 34 px left of the card's top-right corner and 10 px down, at
    // (625, 200).
    cross->setGeometry(QRect(panel_.topRight() + QPoint(-29 - 5, 15 - 5), QSize(24, 24)));
    cross->setAccessibleName(UiText("Close", "Close"));
    connect(cross, &CAmbelButton::clicked, this, [this] { run_.End(IDCANCEL); });
    // Tab goes from the cross to OK; the initial focus on OK makes it the control Enter and Space
    // reach first.
    setTabOrder(cross, ok);
    ok->setFocus();
}

void CAboutDlg::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
        run_.End(IDCANCEL);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        run_.End(IDOK); // OK is the default; the cross takes Enter itself when focused
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

bool CAboutDlg::focusNextPrevChild(bool next) {
    // Tab stays inside the box, as in the pop-ups.
    QWidget* focus = focusWidget();
    QList<QWidget*> stops;
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus)
            stops.push_back(w);
    if (stops.isEmpty())
        return false;
    qsizetype i = stops.indexOf(focus);
    // Going back adds size - 1 instead of subtracting 1, so the modulo never sees a negative
    // value; with two stops and focus on the second, Tab gives (1 + 1) % 2 = 0 and wraps to the
    // first.
    i = (i + (next ? 1 : stops.size() - 1)) % stops.size();
    stops[i]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QString CAboutDlg::MenuText() { return QString::fromUtf8("關於 Skarvel(&A)..."); }

void CAboutDlg::Show(QWidget* page) {
    QWidget* host = page->parentWidget() ? page->parentWidget() : page;
    // The box lives on this stack frame and Exec blocks until run_ is ended, so it is destroyed as
    // soon as the box closes.
    CAboutDlg box(host);
    box.Exec();
}

int CAboutDlg::Exec() {
    ShowStill();
    return run_.Exec();
}

void CAboutDlg::ShowStill() {
    // The box has the host's full size, so placing it at the origin covers the whole page.
    move(0, 0);
    show();
    raise();
}

void CAboutDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Alpha 153 of 255 darkens the page by 60 % around the card.
    p.fillRect(rect(), QColor(0, 0, 0, 153));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QPainterPath card;
    card.addRoundedRect(QRectF(panel_), 8, 8);
    p.fillPath(card, Qt::white);
    p.save();
    p.setClipPath(card);
    // The strip is filled as a square rectangle but clipped to the card path, so its top corners
    // follow the 8 px rounding.
    p.fillRect(QRect(panel_.x(), panel_.y(), panel_.width(), 6), kThemeBlue);
    p.restore();

    QFont f = font();
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x33, 0x33, 0x33));
    // Title rectangle: 30 px below the card top and 50 px high (260 - 30 - 180), with 24 px side
    // margins.
    p.drawText(panel_.adjusted(24, 30, -24, -180), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               title_);
    f.setPixelSize(14);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(0x55, 0x55, 0x55));
    // The body text fills 84 px to 188 px of the card height, keeping the bottom 72 px clear for
    // the OK button.
    p.drawText(panel_.adjusted(24, 84, -24, -72), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               text_);
}
