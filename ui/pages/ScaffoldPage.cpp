/*
 * Draws a generic wizard page that shows its number and class name under a blue title bar.
 * Minimise and close buttons sit at the top right, Next (FINISH on page 14) at the bottom right,
 * and Back appears from page 2 on. Each button either goes through OnControl or posts to the host,
 * so the host's page navigation runs through this page as through any other.
 */
#include "ui/pages/ScaffoldPage.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/app/WizardStyle.h"

#include <QPainter>
#include <QPushButton>

CScaffoldPage::CScaffoldPage(CInterDialog* host, int number, const char* className)
    : CWizardPage(host, number), className_(QString::fromLatin1(className)) {
    auto* minimize = MakeTitleButton(this, QStringLiteral("\u2013"), QStringLiteral("Minimize"));
    minimize->move(790, 12);
    connect(minimize, &QPushButton::clicked, this, [this] { OnControl(IDC_MINIMIZE); });
    auto* close = MakeTitleButton(this, QStringLiteral("\u00D7"), UiText("Close", "Close"));
    close->move(822, 12);
    connect(close, &QPushButton::clicked, this, [this] { OnControl(IDC_CLOSE); });

    // Page 14 is the last: its button posts NAV_FINISH straight to the host instead of going
    // through OnControl with IDC_NEXT.
    const bool last = number == 14;
    auto* next = MakeActionButton(this, last ? QStringLiteral("FINISH") : UiText("Next", "Next"));
    // Right-aligned 40 px inside the 860 px page width; a button 100 px wide lands at x 720.
    next->move(860 - 40 - next->width(), 580);
    connect(next, &QPushButton::clicked, this, [this, last] {
        if (last)
            PostToHost(WM_WIZ_NAVIGATE, NAV_FINISH);
        else
            OnControl(IDC_NEXT);
    });
    if (number > 1) {
        auto* back = MakeActionButton(this, UiText("Back", "Back"), /*secondary=*/true);
        // Back sits 16 px left of Next, and setTabOrder puts it before Next.
        back->move(next->x() - 16 - back->width(), 580);
        connect(back, &QPushButton::clicked, this, [this] { OnControl(IDC_BACK); });
        setTabOrder(back, next);
    }
    // Focus starts on Next, so a key press acts on it first.
    next->setFocus();
}

void CScaffoldPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, width(), 56), kThemeBlue);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(24, 0, 600, 56), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Setup Wizard"));

    p.setPen(QColor(0x33, 0x33, 0x33));
    f.setPixelSize(40);
    p.setFont(f);
    p.drawText(QRect(0, 220, width(), 60), Qt::AlignCenter, QStringLiteral("%1").arg(Number()));
    f.setPixelSize(16);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(0x88, 0x88, 0x88));
    p.drawText(QRect(0, 290, width(), 30), Qt::AlignCenter, className_);
}
