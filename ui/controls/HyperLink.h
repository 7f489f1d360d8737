// Link text: theme blue, underlined under the mouse or the keyboard focus, hand cursor; a click
// (or Space/Enter) posts WM_TEXT_CLICKED (0, 0) to its page.
#pragma once

#include "ui/controls/DrawnStatic.h"

class CHyperLink : public CDrawnStatic {
    Q_OBJECT
public:
    explicit CHyperLink(QWidget* parent, const QString& text = {});

protected:
    void Activate() override;
    bool HitsLink(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* e) override;

private:
    QRectF TextRect() const;
};
