// Text laid out in lines no wider than a given width, in reading order, with optional bold
// passages; "\n" starts a new line. Shared by the multi-line labels. Lines break where the
// language allows (Qt's line breaking follows the Unicode rules, so CJK breaks between
// characters but never before closing punctuation), a short quoted phrase stays on one line, and
// a paragraph never ends in a line of one character.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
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
    // Each line's text as laid out.
    QStringList Lines() const;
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
    int LayOut(const QFont& font, qreal width); // returns the line count
    bool EndsInOrphan() const;

    std::unique_ptr<QTextLayout> layout_;
    qreal height_ = 0;
};
