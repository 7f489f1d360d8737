#include "ui/controls/ResourceImages.h"

#include <QCache>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>

#include <cmath>

namespace {
const QString kArtRoot = QStringLiteral(":/art/");

struct CacheKey {
    int id, w, h, dprPercent;
    bool operator==(const CacheKey&) const = default;
};
size_t qHash(const CacheKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.id, k.w, k.h, k.dprPercent);
}

QCache<CacheKey, QPixmap>& Cache() {
    // Cost is in kilobytes; a few full-page backgrounds at 2x fit several times over.
    static QCache<CacheKey, QPixmap> cache(96 * 1024);
    return cache;
}

QImage Render(const QString& path, QSize device) {
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(path);
        if (!svg.isValid())
            return {};
        QImage img(device, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(device)));
        return img;
    }
    QImageReader reader(path);
    QImage img = reader.read();
    if (img.isNull())
        return {};
    if (img.size() != device)
        img = img.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return img;
}
} // namespace

const ArtCatalogue& ResourceImages::Catalogue() {
    static const ArtCatalogue catalogue = [] {
        QFile f(kArtRoot + QStringLiteral("resources.csv"));
        if (!f.open(QIODevice::ReadOnly))
            return ArtCatalogue{};
        const QByteArray bytes = f.readAll();
        ArtCatalogue cat = ParseArtCatalogue(std::string_view(bytes.constData(), bytes.size()));
        for (const std::string& problem : cat.problems)
            qWarning("artwork table: %s", problem.c_str());
        return cat;
    }();
    return catalogue;
}

bool ResourceImages::Has(int id) {
    return Catalogue().Find(id) != nullptr;
}

QSize ResourceImages::LogicalSize(int id) {
    const ArtEntry* e = Catalogue().Find(id);
    return e ? QSize(e->width, e->height) : QSize();
}

QPixmap ResourceImages::Pixmap(int id, QSize size, qreal dpr) {
    const ArtEntry* e = Catalogue().Find(id);
    if (!e)
        return {};
    if (size.isEmpty())
        size = QSize(e->width, e->height);
    if (!(dpr > 0) || dpr > 8)
        dpr = 1.0;
    const CacheKey key{id, size.width(), size.height(), static_cast<int>(std::lround(dpr * 100))};
    if (QPixmap* hit = Cache().object(key))
        return *hit;
    const QSize device(static_cast<int>(std::ceil(size.width() * dpr)),
                       static_cast<int>(std::ceil(size.height() * dpr)));
    QImage img = Render(kArtRoot + QString::fromStdString(e->file), device);
    if (img.isNull())
        return {};
    img.setDevicePixelRatio(dpr);
    auto* pix = new QPixmap(QPixmap::fromImage(std::move(img)));
    const int cost = std::max(1, static_cast<int>(device.width() * device.height() * 4 / 1024));
    QPixmap copy = *pix;
    Cache().insert(key, pix, cost);
    return copy;
}

QPixmap ResourceImages::ForWidget(int id, const QWidget* w, QSize size) {
    return Pixmap(id, size, w ? w->devicePixelRatioF() : 1.0);
}

void ResourceImages::ClearCache() {
    Cache().clear();
}
