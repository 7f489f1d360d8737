// A rounded rectangle frame in a given pen colour; draws nothing inside. Decorative.
#pragma once

#include <QRgb>
#include <QWidget>

class CRectStatic : public QWidget {
    Q_OBJECT
public:
    explicit CRectStatic(QWidget* parent, QRgb penColour = 0xFFC0C0C0, int radius = 4);

    void SetPenColour(QRgb argb);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRgb pen_;
    int radius_;
};
