// Text laid out in lines no wider than a given width, in reading order, with optional bold
// passages; "\n" starts a new line. Shared by the multi-line labels.
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPainter;

class WrappedText {
public:
    struct Bold {
        int start;
        int length;
    };

    WrappedText(const QString& text, const QFont& font, qreal width,
                Qt::Alignment horizontal = Qt::AlignLeft, const std::vector<Bold>& bold = {});

    qreal Height() const { return height_; }
    int LineCount() const;
    // The area the first line's text covers, relative to the layout's top-left.
    QRectF FirstLineRect() const;
    // The union of the lines' text areas.
    QRectF InkRect() const;

    void Draw(QPainter& p, const QPointF& topLeft) const;

    // The largest pixel size from `font`'s down to `minPixels` at which the text fits in
    // `box` (the smallest when none does).
    static QFont FitFont(const QString& text, QFont font, const QSizeF& box, int minPixels,
                         const std::vector<Bold>& bold = {});

private:
    std::unique_ptr<QTextLayout> layout_;
    qreal height_ = 0;
};
