#include "ScaleReport.h"

#include "ui/controls/AmbelButton.h"
#include "ui/controls/DrawnStatic.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/ResourceImages.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <cstdlib>

namespace {
QString Where(const QWidget* w) {
    const QPoint at = w->mapTo(w->window(), QPoint());
    return QStringLiteral("%1@%2,%3").arg(QString::fromLatin1(w->metaObject()->className()))
        .arg(at.x())
        .arg(at.y());
}

QImage Blank(QSize logical, qreal dpr) {
    QImage img(QSize(static_cast<int>(std::ceil(logical.width() * dpr)),
                     static_cast<int>(std::ceil(logical.height() * dpr))),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    return img;
}

// The widget's own painting (no background, no children) at its device pixel ratio.
QImage Paint(QWidget* w) {
    QImage img = Blank(w->size(), w->devicePixelRatioF());
    w->render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

// Share of pixels whose colour differs noticeably. The last row and column are left out: at a
// fractional ratio they are partly covered, and how much depends on rounding, not on sharpness.
double Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return 1.0;
    long long differing = 0;
    for (int y = 0; y + 1 < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x + 1 < a.width(); ++x) {
            const int d = std::abs(qRed(ra[x]) - qRed(rb[x])) +
                          std::abs(qGreen(ra[x]) - qGreen(rb[x])) +
                          std::abs(qBlue(ra[x]) - qBlue(rb[x])) +
                          std::abs(qAlpha(ra[x]) - qAlpha(rb[x]));
            differing += d > 24 ? 1 : 0;
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

QString CheckPicture(QWidget* w, int imageId) {
    const qreal dpr = w->devicePixelRatioF();
    QImage expected = Blank(w->size(), dpr);
    {
        QPainter p(&expected);
        p.drawPixmap(0, 0, ResourceImages::Pixmap(imageId, w->size(), dpr));
    }
    const double off = Difference(Paint(w), expected);
    if (off <= 0.002)
        return {};
    return QStringLiteral("BLURRY %1 picture %2 (%3 % of pixels differ at %4x)")
        .arg(Where(w))
        .arg(imageId)
        .arg(off * 100, 0, 'f', 1)
        .arg(dpr);
}

// The ink's bounding box in device pixels (empty when nothing is drawn). A label that fills its
// own box is read against that fill: its colour at the middle of the top edge.
QRect Ink(const QImage& img) {
    const QRgb fill = qUnpremultiply(img.pixel(img.width() / 2, 0));
    const bool filled = qAlpha(fill) > 200;
    auto inked = [&](QRgb c) {
        if (!filled)
            return qAlpha(c) > 40;
        // Text sits opaque on the fill; the box's soft corners are not ink.
        c = qUnpremultiply(c);
        return qAlpha(c) > 200 && std::abs(qRed(c) - qRed(fill)) + std::abs(qGreen(c) - qGreen(fill)) +
                                          std::abs(qBlue(c) - qBlue(fill)) >
                                      60;
    };
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (inked(row[x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The ink of `w` drawn in a box `grow` larger, compared with its ink at its own size.
bool InkChanges(QWidget* w, QSize grow, const QRect& own) {
    const QSize original = w->size();
    w->resize(original + grow);
    const QRect bigger = Ink(Paint(w));
    w->resize(original);
    // Centred text moves when its box grows; only its extent counts.
    return std::abs(bigger.width() - own.width()) > 1 || std::abs(bigger.height() - own.height()) > 1;
}
} // namespace

namespace ScaleReport {

QStringList BlurryPictures(QWidget* root) {
    QStringList found;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->size().isEmpty())
            continue;
        QString finding;
        if (auto* box = qobject_cast<CImageBox*>(w); box && box->ImageId())
            finding = CheckPicture(w, box->ImageId());
        auto* b = qobject_cast<CAmbelButton*>(w);
        if (b && b->metaObject() == &CAmbelButton::staticMetaObject && b->text().isEmpty() &&
            b->DrawModeValue() == CAmbelButton::ImageMode && b->StateIndex() == CAmbelButton::Normal &&
            b->Image(CAmbelButton::Normal))
            finding = CheckPicture(w, b->Image(CAmbelButton::Normal));
        // A label's picture is set once; it must have been made for this ratio.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->pixmap().isNull() &&
                                                    !qFuzzyCompare(label->pixmap().devicePixelRatio(),
                                                                   w->devicePixelRatioF()))
            finding = QStringLiteral("BLURRY %1 label picture made at %2x, shown at %3x")
                          .arg(Where(w))
                          .arg(label->pixmap().devicePixelRatio())
                          .arg(w->devicePixelRatioF());
        if (!finding.isEmpty())
            found << finding;
    }
    return found;
}

QStringList ClippedTexts(QWidget* root) {
    QStringList found;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->size().isEmpty())
            continue;
        if (auto* label = qobject_cast<CDrawnStatic*>(w); label && !label->Text().trimmed().isEmpty()) {
            const QRect own = Ink(Paint(w));
            const qreal lineHeight = QFontMetricsF(label->TextFont()).height() * w->devicePixelRatioF();
            const bool oneLine = own.height() < 1.6 * lineHeight;
            if (InkChanges(w, QSize(0, 400), own) || (oneLine && InkChanges(w, QSize(400, 0), own)))
                found << QStringLiteral("CLIPPED %1 \"%2\"").arg(Where(w), label->Text().simplified());
        } else if (auto* b = qobject_cast<CAmbelButton*>(w); b && !b->text().trimmed().isEmpty()) {
            // The caption is shortened with an ellipsis below the width less 8 pixels.
            const qreal needed = QFontMetricsF(b->CaptionFont()).horizontalAdvance(b->text());
            if (needed > b->width() - 8)
                found << QStringLiteral("CLIPPED %1 \"%2\"").arg(Where(w), b->text().simplified());
        }
    }
    return found;
}

} // namespace ScaleReport
