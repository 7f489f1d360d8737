// A rounded panel filled with one colour, laid behind a group of controls. Decorative.
#pragma once

#include <QRgb>
#include <QWidget>

class CRoundBack : public QWidget {
    Q_OBJECT
public:
    explicit CRoundBack(QWidget* parent, QRgb fill = 0xFFFFFFFF, int radius = 6);

    void SetFill(QRgb argb);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRgb fill_;
    int radius_;
};
