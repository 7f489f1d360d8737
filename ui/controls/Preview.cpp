#include "ui/controls/Preview.h"

#include "core/setup/JpegFrame.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>

CPreview::CPreview(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage CPreview::Decode(const std::string& bytes, QSize box) {
    // The decoder sizes its buffers by the header's claim, before Qt's allocation limit (which
    // covers only the scaled result) is looked at: the claim is checked here first.
    if (!CheckJpegBeforeDecoding(bytes).empty())
        return {};
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QSize full = reader.size();
    if (full.isValid())
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio));
    QImage image = reader.read();
    return image;
}

void CPreview::ShowImage(const QImage& image) {
    if (image.isNull())
        return;
    image_ = image;
    ++frames_;
    update();
}

void CPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x20, 0x20, 0x20));
    if (image_.isNull())
        return;
    const QSize size = image_.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, image_);
}
