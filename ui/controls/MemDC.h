// Off-screen drawing for a control's paint event: the control draws into a buffer of its own
// size (at the screen's pixel ratio) and the finished picture reaches the screen in one step
// when the CMemDC goes out of scope, so a half-drawn control is never seen. The buffer starts
// transparent, so the page's background shows through wherever the control draws nothing.
#pragma once

#include <QPainter>
#include <QPixmap>

class QWidget;

class CMemDC {
public:
    explicit CMemDC(QWidget* target);
    ~CMemDC();

    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    QPainter& Painter() { return painter_; }

private:
    QWidget* target_;
    QPixmap buffer_;
    QPainter painter_;
};
