#include "ui/app/AboutDlg.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/app/WizardStyle.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* host)
    : QWidget(host), panel_(200, 190, 460, 260),
      title_(UiText("about_01", "About @@ Setup Wizard")),
      text_(UiText("about_02", "Setup Wizard for the KVR-@@ network video recorder.")) {
    setFixedSize(860, 640);
    setAccessibleName(title_);
    auto* ok = MakeActionButton(this, UiText("OK", "OK"));
    ok->move(panel_.right() - 24 - ok->width(), panel_.bottom() - 60);
    connect(ok, &QPushButton::clicked, this, [this] { run_.End(IDOK); });
    ok->setDefault(true);
    ok->setFocus();
}

QString CAboutDlg::MenuText() { return QString::fromUtf8("關於 Skarvel(&A)..."); }

void CAboutDlg::Show(QWidget* page) {
    QWidget* host = page->parentWidget() ? page->parentWidget() : page;
    CAboutDlg box(host);
    box.Exec();
}

int CAboutDlg::Exec() {
    ShowStill();
    return run_.Exec();
}

void CAboutDlg::ShowStill() {
    move(0, 0);
    show();
    raise();
}

void CAboutDlg::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        run_.End(IDCANCEL);
    else
        QWidget::keyPressEvent(e);
}

void CAboutDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 153));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QPainterPath card;
    card.addRoundedRect(QRectF(panel_), 8, 8);
    p.fillPath(card, Qt::white);
    p.save();
    p.setClipPath(card);
    p.fillRect(QRect(panel_.x(), panel_.y(), panel_.width(), 6), kThemeBlue);
    p.restore();

    QFont f = font();
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.drawText(panel_.adjusted(24, 30, -24, -180), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               title_);
    f.setPixelSize(14);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.drawText(panel_.adjusted(24, 84, -24, -72), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               text_);
}
