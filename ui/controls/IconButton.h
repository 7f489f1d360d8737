// A small icon button: the icon is drawn at its own size in the middle, on a soft tint while the
// mouse or the keyboard is on it. Tooltip, open-address and check/radio behaviour as
// CAmbelButton; a checked icon button keeps its tint and gets a blue outline.
#pragma once

#include "ui/controls/AmbelButton.h"

class CIconButton : public CAmbelButton {
    Q_OBJECT
public:
    CIconButton(QWidget* parent, int controlId, int iconId, const QString& tooltip = {});

    void SetIcon(int iconId) { SetImage(Normal, iconId); }
    void SetTooltip(const QString& tooltip);

protected:
    void PaintButton(QPainter& p) override;
};
