// Colours and the plain buttons used by stand-in pages until the drawn controls exist.
#pragma once

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

inline const QColor kThemeBlue(0x2A, 0xA9, 0xD1);

QPushButton* MakeActionButton(QWidget* parent, const QString& text, bool secondary = false);
QPushButton* MakeTitleButton(QWidget* parent, const QString& glyph, const QString& name);
