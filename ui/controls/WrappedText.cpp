#include "ui/controls/WrappedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

namespace {
// Opening and closing quotation marks as the languages pair them.
bool Opens(QChar c) {
    return c == QChar(0x201E) || c == QChar(0x201C) || c == QChar(0x00AB) || c == QChar(0x300C) ||
           c == QChar(0x300E) || c == QChar(0x201A) || c == QChar(0x2018) || c == QLatin1Char('"');
}
bool Closes(QChar c) {
    return c == QChar(0x201C) || c == QChar(0x201D) || c == QChar(0x00BB) || c == QChar(0x300D) ||
           c == QChar(0x300F) || c == QChar(0x2018) || c == QChar(0x2019) || c == QLatin1Char('"');
}

// A short quoted phrase ("ZUM NVR") stays on one line: its blanks do not break.
QString KeepQuotesTogether(QString t) {
    constexpr int kLongest = 24;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!Opens(t[i]))
            continue;
        qsizetype end = i + 1;
        while (end < t.size() && end - i <= kLongest && !Closes(t[end]) &&
               t[end] != QChar::LineSeparator)
            ++end;
        if (end >= t.size() || end - i > kLongest || !Closes(t[end]))
            continue;
        for (qsizetype k = i + 1; k < end; ++k)
            if (t[k] == QLatin1Char(' '))
                t[k] = QChar::Nbsp;
        i = end;
    }
    return t;
}

// Chinese, Japanese or Korean writing: lines may break between any two characters there, by
// the Unicode line-breaking rules, so breaking "anywhere" is never needed and would put closing
// punctuation at a line's start.
bool HasCjk(const QString& t) {
    for (QChar c : t) {
        const QChar::Script s = c.script();
        if (s == QChar::Script_Han || s == QChar::Script_Hiragana || s == QChar::Script_Katakana ||
            s == QChar::Script_Hangul)
            return true;
    }
    return false;
}

// Letters and digits on a line, punctuation not counted.
int Letters(const QString& s) {
    int n = 0;
    for (QChar c : s)
        n += c.isLetterOrNumber();
    return n;
}
} // namespace

WrappedText::WrappedText(const QString& text, const QFont& font, qreal width,
                         Qt::Alignment horizontal, const std::vector<Bold>& bold) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    t = KeepQuotesTogether(t);
    layout_ = std::make_unique<QTextLayout>(t, font);
    QTextOption opt(horizontal & Qt::AlignHorizontal_Mask);
    opt.setWrapMode(HasCjk(t) ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_->setTextOption(opt);
    if (!bold.empty()) {
        QList<QTextLayout::FormatRange> ranges;
        for (const Bold& b : bold) {
            QTextLayout::FormatRange r;
            r.start = b.start;
            r.length = b.length;
            r.format.setFontWeight(QFont::Bold);
            ranges.append(r);
        }
        layout_->setFormats(ranges);
    }
    // A paragraph must not end in a line of one character ("す。"): narrow the lines a little
    // at a time until the last one carries more, as long as no line is added.
    const qreal step = QFontMetricsF(font).averageCharWidth();
    const int lines = LayOut(font, width);
    for (int i = 1; i <= 6 && lines > 1 && EndsInOrphan(); ++i) {
        if (LayOut(font, width - i * step) == lines && !EndsInOrphan())
            return;
    }
    if (EndsInOrphan())
        LayOut(font, width); // nothing better: the plain layout
}

int WrappedText::LayOut(const QFont& font, qreal width) {
    const qreal leading = QFontMetricsF(font).leading();
    layout_->beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout_->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max<qreal>(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height() + std::max<qreal>(0, leading);
    }
    layout_->endLayout();
    height_ = y;
    return layout_->lineCount();
}

bool WrappedText::EndsInOrphan() const {
    const int n = layout_->lineCount();
    if (n < 2)
        return false;
    const QTextLine last = layout_->lineAt(n - 1);
    const QString tail = layout_->text().mid(last.textStart(), last.textLength());
    // A line after a forced break is a paragraph of its own, not an orphan.
    const QTextLine before = layout_->lineAt(n - 2);
    const QString end = layout_->text().mid(before.textStart(), before.textLength());
    if (end.endsWith(QChar::LineSeparator))
        return false;
    return Letters(tail) <= 1;
}

QStringList WrappedText::Lines() const {
    QStringList lines;
    for (int i = 0; i < layout_->lineCount(); ++i)
        lines << layout_->text().mid(layout_->lineAt(i).textStart(), layout_->lineAt(i).textLength());
    return lines;
}

int WrappedText::LineCount() const {
    return layout_->lineCount();
}

QRectF WrappedText::FirstLineRect() const {
    if (layout_->lineCount() == 0)
        return {};
    return layout_->lineAt(0).naturalTextRect();
}

QRectF WrappedText::InkRect() const {
    QRectF all;
    for (int i = 0; i < layout_->lineCount(); ++i)
        all = all.united(layout_->lineAt(i).naturalTextRect());
    return all;
}

void WrappedText::Draw(QPainter& p, const QPointF& topLeft) const {
    layout_->draw(&p, topLeft);
}

QFont WrappedText::FitFont(const QString& text, QFont font, const QSizeF& box, int minPixels,
                           const std::vector<Bold>& bold) {
    for (int px = font.pixelSize(); px > minPixels; --px) {
        font.setPixelSize(px);
        if (WrappedText(text, font, box.width(), Qt::AlignLeft, bold).Height() <= box.height())
            return font;
    }
    font.setPixelSize(minPixels);
    return font;
}
