// A slim vertical scroll bar drawn beside a list (or any scrolled view) in place of the
// platform's own. It follows the view's QScrollBar: dragging the thumb scrolls the view, a click
// on the track pages towards the click, the wheel scrolls. With nothing to scroll it draws
// nothing.
#pragma once

#include <QPointer>
#include <QWidget>

class QScrollBar;

class CListCtrlVScrollbar : public QWidget {
    Q_OBJECT
public:
    CListCtrlVScrollbar(QWidget* parent, QScrollBar* source);

    // The thumb, in this control's coordinates (empty when there is nothing to scroll).
    QRect ThumbRect() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    int ValueAt(int thumbTop) const;

    QPointer<QScrollBar> source_;
    bool dragging_ = false;
    bool hovering_ = false;
    int grabOffset_ = 0;
};
