/*
 * Draws a generic pop-up for a given kind: a white rounded panel on a translucent widget, the
 * kind's class name, and a line naming the kind number followed by text1 when text1 is set. Its OK
 * and Cancel buttons end the pop-up with IDOK or IDCANCEL.
 */
#include "ui/pages/ScaffoldPopup.h"

#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/UiText.h"
#include "ui/app/WizardStyle.h"

#include <QPainter>
#include <QPushButton>

CScaffoldPopup::CScaffoldPopup(QWidget* overlay, int kind, const PopupParams& params)
    : CPopupPage(overlay, params), kind_(kind), panel_(230, 200, 400, 240) {
    // Only the panel is painted; the rest of the widget stays see-through over the overlay.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* ok = MakeActionButton(this, UiText("OK", "OK"));
    auto* cancel = MakeActionButton(this, UiText("CANCEL", "CANCEL"), true);
    // Both buttons sit 56 px above the panel's bottom, OK 20 px in from its right edge and Cancel
    // 12 px left of OK.
    ok->move(panel_.right() - 20 - ok->width(), panel_.bottom() - 56);
    cancel->move(ok->x() - 12 - cancel->width(), panel_.bottom() - 56);
    connect(ok, &QPushButton::clicked, this, [this] { EndDialog(IDOK); });
    connect(cancel, &QPushButton::clicked, this, [this] { EndDialog(IDCANCEL); });
    // Tab goes from Cancel to OK, matching their left-to-right places.
    setTabOrder(cancel, ok);
    ok->setDefault(true);
    ok->setFocus();
}

void CScaffoldPopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(panel_, 8, 8);
    p.setPen(QColor(0x33, 0x33, 0x33));
    QFont f = font();
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    // Title band: 20 px side insets, from 24 px below the panel top down to 150 px above its
    // bottom.
    p.drawText(panel_.adjusted(20, 24, -20, -150), Qt::AlignLeft | Qt::AlignTop,
               QString::fromLatin1(PopupClassName(kind_)));
    f.setPixelSize(14);
    f.setBold(false);
    p.setFont(f);
    QString detail = QStringLiteral("Pop-up kind %1").arg(kind_);
    if (!Params().text1.isEmpty())
        detail += QStringLiteral("\n") + Params().text1;
    // The detail area starts 70 px below the panel top and wraps long text1 inside the panel.
    p.drawText(panel_.adjusted(20, 70, -20, -70), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               detail);
}
