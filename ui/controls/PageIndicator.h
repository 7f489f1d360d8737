// Where the person is among the set-up pages: a row of `count` dots of diameter 2 × radius,
// dot i at x = i × (gap + 2 × radius). Dots before the current position are filled grey, the
// others are white with a 1-pixel grey outline.
#pragma once

#include <QWidget>

class CPageIndicator : public QWidget {
    Q_OBJECT
public:
    explicit CPageIndicator(QWidget* parent);

    void SetCount(int count);
    void SetPosition(int position);
    void SetRadius(int radius);
    void SetGap(int gap);
    int Count() const { return count_; }
    int Position() const { return position_; }

    // The width the row of dots takes.
    int RowWidth() const;
    // Whether dot `i` is drawn filled.
    bool Filled(int i) const { return i < position_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void Refresh();

    int count_ = 4;
    int position_ = 0;
    int radius_ = 5;
    int gap_ = 10;
};
