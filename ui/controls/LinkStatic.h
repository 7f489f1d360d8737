// A one-line link that opens a pop-up: an optional icon in front of the text; the hand cursor
// shows over icon and text; a click (or Space/Enter) posts WM_WIZ_POPUP with the control's
// pop-up kind (lParam 0) to its page.
#pragma once

#include "ui/controls/DrawnStatic.h"

class CLinkStatic : public CDrawnStatic {
    Q_OBJECT
public:
    CLinkStatic(QWidget* parent, int popupKind, const QString& text = {}, int iconId = 0);

    int PopupKind() const { return kind_; }
    void SetPopupKind(int kind) { kind_ = kind; }
    void SetIcon(int iconId);
    int Icon() const { return icon_; }

protected:
    void Activate() override;
    bool HitsLink(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* e) override;

    // The icon's size (zero when there is none) and the gap after it.
    QSize IconSize() const;
    static constexpr int kIconGap = 6;

private:
    QRectF LinkRect() const;

    int kind_;
    int icon_;
};
