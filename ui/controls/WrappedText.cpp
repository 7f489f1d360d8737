#include "ui/controls/WrappedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

WrappedText::WrappedText(const QString& text, const QFont& font, qreal width,
                         Qt::Alignment horizontal, const std::vector<Bold>& bold) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout_ = std::make_unique<QTextLayout>(t, font);
    QTextOption opt(horizontal & Qt::AlignHorizontal_Mask);
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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
