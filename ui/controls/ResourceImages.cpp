/*
 * Loads pictures from the artwork table and caches them. Plan turns a number, a logical size and a
 * pixel ratio into a cache key, a device size and a file path. Draw then renders the file, or
 * takes a render started earlier by RenderAhead. Pixmap stores the result in a shared QCache, and
 * Uncached hands it out without storing it. The table is read once, on first use. The cache and
 * the map of pending renders are function-level statics touched only by the UI thread; workers see
 * only their own copy of the path and size.
 */
#include "ui/controls/ResourceImages.h"

#include <QCache>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>

#include <cmath>
#include <future>
#include <map>
#include <optional>
#include <tuple>

namespace {
// Both the table and every file it names are read under this resource prefix.
const QString kArtRoot = QStringLiteral(":/art/");

struct CacheKey {
    // dprPercent holds the ratio in hundredths so ratios compare exactly: 1.25 becomes 125.
    int id, w, h, dprPercent;
    bool operator==(const CacheKey&) const = default;
};
size_t qHash(const CacheKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.id, k.w, k.h, k.dprPercent);
}

// Pictures being drawn ahead, by key. Only the UI thread touches the map; each worker owns its
// future's result until the UI thread takes it.
struct KeyOrder {
    bool operator()(const CacheKey& a, const CacheKey& b) const {
        return std::tie(a.id, a.w, a.h, a.dprPercent) < std::tie(b.id, b.w, b.h, b.dprPercent);
    }
};
// A function-level static, created on first use.
std::map<CacheKey, std::future<QImage>, KeyOrder>& Ahead() {
    static std::map<CacheKey, std::future<QImage>, KeyOrder> ahead;
    return ahead;
}

// Cost is in kilobytes. The pages keep their own backgrounds (Uncached), so the cache holds the
// buttons, icons and pictures, and room for two large ones should a caller ask for them.
constexpr int kSmallPicturesKib = 2 * 1024;
QCache<CacheKey, QPixmap>& Cache() {
    // The cache starts at 6 × 1024 KiB, and Keep may raise it.
    static QCache<CacheKey, QPixmap> cache(6 * 1024);
    return cache;
}

void Keep(const CacheKey& key, QPixmap* pix, int cost) {
    // A picture dearer than the cache would be refused and drawn again on every paint; at a
    // high pixel ratio the room grows with the pictures.
    if (2 * cost + kSmallPicturesKib > Cache().maxCost())
        Cache().setMaxCost(2 * cost + kSmallPicturesKib);
    // From here the cache owns pix.
    Cache().insert(key, pix, cost);
}

QImage Render(const QString& path, QSize device) {
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(path);
        if (!svg.isValid())
            return {};
        // SVGs are drawn straight into a transparent image of the device size, so they stay sharp
        // at any ratio.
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
        // A missing table leaves an empty catalogue, so every lookup fails and every picture is
        // null.
        if (!f.open(QIODevice::ReadOnly))
            return ArtCatalogue{};
        const QByteArray bytes = f.readAll();
        ArtCatalogue cat = ParseArtCatalogue(std::string_view(bytes.constData(), bytes.size()));
        // Problems are only logged; the entries that did parse are still used.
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

namespace {
struct Planned {
    CacheKey key;
    QSize device;
    qreal dpr;
    QString path;
};

std::optional<Planned> Plan(int id, QSize size, qreal dpr) {
    const ArtEntry* e = ResourceImages::Catalogue().Find(id);
    if (!e)
        return std::nullopt;
    // An empty size means the table's designed size.
    if (size.isEmpty())
        size = QSize(e->width, e->height);
    // A ratio that is not positive, including NaN, or above 8 falls back to 1.0.
    if (!(dpr > 0) || dpr > 8)
        dpr = 1.0;
    // 101 × 40 at ratio 1.25 gives key dprPercent 125 and device size 127 × 50, rounding each side
    // up.
    return Planned{{id, size.width(), size.height(), static_cast<int>(std::lround(dpr * 100))},
                   QSize(static_cast<int>(std::ceil(size.width() * dpr)),
                         static_cast<int>(std::ceil(size.height() * dpr))),
                   dpr, kArtRoot + QString::fromStdString(e->file)};
}

// The picture of `plan`, from its render-ahead when there is one.
QPixmap Draw(const Planned& plan) {
    QImage img;
    if (auto ahead = Ahead().find(plan.key); ahead != Ahead().end()) {
        // get() waits for the worker if it is still drawing; erasing the entry means each early
        // render is used only once.
        img = ahead->second.get();
        Ahead().erase(ahead);
    } else {
        img = Render(plan.path, plan.device);
    }
    if (img.isNull())
        return {};
    // The pixmap carries the ratio, so it paints at its logical size.
    img.setDevicePixelRatio(plan.dpr);
    return QPixmap::fromImage(std::move(img));
}
} // namespace

QPixmap ResourceImages::Pixmap(int id, QSize size, qreal dpr) {
    const std::optional<Planned> plan = Plan(id, size, dpr);
    if (!plan)
        return {};
    if (QPixmap* hit = Cache().object(plan->key))
        return *hit;
    QPixmap pix = Draw(*plan);
    if (pix.isNull())
        return {};
    Keep(plan->key, new QPixmap(pix),
         std::max(1, static_cast<int>(plan->device.width() * plan->device.height() * 4 / 1024)));
    return pix;
}

QPixmap ResourceImages::Uncached(int id, QSize size, qreal dpr) {
    const std::optional<Planned> plan = Plan(id, size, dpr);
    if (!plan)
        return {};
    // An already cached copy is reused, but nothing is added to the cache.
    if (QPixmap* hit = Cache().object(plan->key))
        return *hit;
    return Draw(*plan);
}

void ResourceImages::RenderAhead(int id, QSize size, qreal dpr) {
    const std::optional<Planned> plan = Plan(id, size, dpr);
    if (!plan || Cache().contains(plan->key) || Ahead().count(plan->key))
        return;
    // The worker gets copies of the path and size and draws into its own image, so it shares no
    // state with the UI thread.
    Ahead().emplace(plan->key, std::async(std::launch::async, [path = plan->path,
                                                              device = plan->device] {
                        return Render(path, device);
                    }));
}

void ResourceImages::FinishRenderAhead() {
    // After this, a later request renders on the UI thread.
    Ahead().clear(); // each future's destructor waits for its worker
}

QPixmap ResourceImages::ForWidget(int id, const QWidget* w, QSize size) {
    // Without a widget the ratio is 1.
    return Pixmap(id, size, w ? w->devicePixelRatioF() : 1.0);
}

void ResourceImages::ClearCache() {
    // Renders still pending in the early-render map are kept.
    Cache().clear();
}
