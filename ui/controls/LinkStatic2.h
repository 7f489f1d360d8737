// A multi-line link that opens a pop-up: wrapped text with an optional icon in front of it,
// aligned as set; the whole text block is the link. A click (or Space/Enter) posts
// WM_WIZ_POPUP with the control's pop-up kind (lParam 0) to its page.
#pragma once

#include "ui/controls/LinkStatic.h"

class WrappedText;

class CLinkStatic2 : public CLinkStatic {
    Q_OBJECT
public:
    using CLinkStatic::CLinkStatic;

protected:
    bool HitsLink(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Where the icon and the text block go, for painting and hit testing.
    struct Geometry {
        QRectF icon, text, block;
        qreal textTop = 0;
    };
    Geometry Layout(const WrappedText& text) const;
    qreal TextWidth() const;
};
