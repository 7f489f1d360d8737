/*
 * Builds plain style-sheet push buttons: a filled or outlined action button sized to its caption,
 * and a small transparent 28-pixel glyph button for a title bar. Each button uses its visible text
 * or the given name as its accessible name.
 */
#include "ui/app/WizardStyle.h"

#include <QFontMetrics>
#include <QPushButton>

QPushButton* MakeActionButton(QWidget* parent, const QString& text, bool secondary) {
    auto* b = new QPushButton(text, parent);
    b->setStyleSheet(secondary
                         ? QStringLiteral("QPushButton{background:white;color:#2AA9D1;border:1px "
                                          "solid #2AA9D1;border-radius:4px;font-size:15px;}"
                                          "QPushButton:focus{border:2px solid #1B7FA0;}")
                         : QStringLiteral("QPushButton{background:#2AA9D1;color:white;border:none;"
                                          "border-radius:4px;font-size:15px;}"
                                          "QPushButton:focus{border:2px solid #1B7FA0;}"
                                          "QPushButton:pressed{background:#1F8FB3;}"));
    QFont f = b->font();
    f.setPixelSize(15);
    // The caption is measured in a 15-pixel font to match the style sheet's font-size. Width is
    // that advance plus 40 of padding, never below 100: a 50-pixel caption gets 100, and a
    // 90-pixel one gets 130.
    const int w = std::max(100, QFontMetrics(f).horizontalAdvance(text) + 40);
    b->setFixedSize(w, 36);
    b->setAccessibleName(text);
    return b;
}

QPushButton* MakeTitleButton(QWidget* parent, const QString& glyph, const QString& name) {
    auto* b = new QPushButton(glyph, parent);
    b->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:white;border:none;"
                                    "font-size:20px;}QPushButton:focus{border:1px solid white;}"
                                    "QPushButton:hover{background:rgba(255,255,255,40);}"));
    b->setFixedSize(28, 28);
    b->setAccessibleName(name);
    return b;
}
