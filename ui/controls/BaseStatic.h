// Multi-line text in a soft box: an optional marker (such as a red "*") and prefix (such as
// "Note:") head the box in their own colours, the text wraps below them. The home page's note.
#pragma once

#include "ui/controls/DrawnStatic.h"

class CBaseStatic : public CDrawnStatic {
    Q_OBJECT
public:
    explicit CBaseStatic(QWidget* parent, const QString& text = {});

    void SetPrefix(const QString& prefix, QRgb colour);
    void SetMarker(const QString& marker, QRgb colour);
    void SetBoxColour(QRgb argb);
    QString Prefix() const { return prefix_; }

protected:
    QString SpokenText(const QString& text) const override;
    void paintEvent(QPaintEvent* e) override;

private:
    QString prefix_;
    QRgb prefixColour_ = 0xFF555555;
    QString marker_;
    QRgb markerColour_ = 0xFFDF040F;
    QRgb boxColour_ = 0xFFE6E6E6;
};
