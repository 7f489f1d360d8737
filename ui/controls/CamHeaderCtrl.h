// The camera list's header: column titles in white on the theme blue.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class CCamHeaderCtrl : public QWidget {
    Q_OBJECT
public:
    struct Column {
        int width;
        QString title;
        Qt::Alignment alignment;
    };
    CCamHeaderCtrl(QWidget* list, std::vector<Column> columns);
    const std::vector<Column>& Columns() const { return columns_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<Column> columns_;
};
