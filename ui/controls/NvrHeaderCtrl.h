// The recorder list's header: column titles in white on the theme blue, and a help icon right
// after the MAC column's title that asks for the "where is the MAC" pop-up (kind 4).
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class CNvrHeaderCtrl : public QWidget {
    Q_OBJECT
public:
    struct Column {
        int width;
        QString title;
    };
    CNvrHeaderCtrl(QWidget* list, std::vector<Column> columns, int helpColumn);

    QRect HelpIconRect() const;
    const std::vector<Column>& Columns() const { return columns_; }

signals:
    void helpRequested();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::vector<Column> columns_;
    int helpColumn_;
    bool pressedOnIcon_ = false;
};
