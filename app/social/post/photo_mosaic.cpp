#include "social/post/photo_mosaic.h"

#include "shell/root/root_pages.h"
#include "shell/rootview/root_view_rules.h"

#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

const QUrl kPhotoViewerPage(QStringLiteral("qrc:/Quorvinel/Social/Post/PhotoViewerScreen.qml"));

bool usableWidth(double width) { return std::isfinite(width) && width > 0; }

}  // namespace

bool isShowablePictureAddress(const QString& address) {
    const QString text = address.trimmed();
    if (text.isEmpty()) return false;
    if (text.startsWith(u'/')) return !text.startsWith(u"//");
    if (text.startsWith(QLatin1String("qrc:/"))) return true;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QStringList normalizePhotoUrls(const QStringList& urls) {
    QStringList taken;
    QSet<QString> seen;
    for (const QString& raw : urls) {
        if (taken.size() >= kPhotoMosaicMaxPictures) break;
        const QString url = raw.trimmed();
        if (url.isEmpty() || seen.contains(url) || !isShowablePictureAddress(url)) continue;
        seen.insert(url);
        taken << url;
    }
    return taken;
}

int photoViewerStartIndex(int index, int count) {
    if (count <= 1 || index < 0) return 0;
    return index >= count ? count - 1 : index;
}

QList<PhotoMosaicTile> photoMosaicTiles(int count, double width) {
    QList<PhotoMosaicTile> tiles;
    if (count < 1 || !usableWidth(width)) return tiles;
    const double g = kPhotoMosaicGap;
    const double half = std::max(0.0, (width - g) / 2);
    switch (std::min(count, kPhotoMosaicMaxPictures)) {
    case 1:
        tiles << PhotoMosaicTile{0, QRectF(0, 0, width, width / 1.72)};
        break;
    case 2:
        tiles << PhotoMosaicTile{0, QRectF(0, 0, half, half)} << PhotoMosaicTile{1, QRectF(half + g, 0, half, half)};
        break;
    case 3: {
        const double left = std::max(0.0, (width - g) * 11 / 20);
        const double right = std::max(0.0, width - g - left);
        const double h = (184 - g) / 2;
        tiles << PhotoMosaicTile{0, QRectF(0, 0, left, 184)} << PhotoMosaicTile{1, QRectF(left + g, 0, right, h)}
              << PhotoMosaicTile{2, QRectF(left + g, h + g, right, h)};
        break;
    }
    case 4: {
        const double h = half / 1.18;
        tiles << PhotoMosaicTile{0, QRectF(0, 0, half, h)} << PhotoMosaicTile{1, QRectF(half + g, 0, half, h)}
              << PhotoMosaicTile{2, QRectF(0, h + g, half, h)} << PhotoMosaicTile{3, QRectF(half + g, h + g, half, h)};
        break;
    }
    default: {
        const double top = half / 1.24;
        const double third = std::max(0.0, (width - 2 * g) / 3);
        const double bottom = third / 1.08;
        tiles << PhotoMosaicTile{0, QRectF(0, 0, half, top)} << PhotoMosaicTile{1, QRectF(half + g, 0, half, top)};
        for (int i = 0; i < 3; ++i) tiles << PhotoMosaicTile{2 + i, QRectF(i * (third + g), top + g, third, bottom)};
        break;
    }
    }
    return tiles;
}

double photoMosaicHeight(int count, double width) {
    double bottom = 0;
    for (const PhotoMosaicTile& tile : photoMosaicTiles(count, width)) bottom = std::max(bottom, tile.rect.bottom());
    return bottom;
}

bool photoTileContains(QPointF point, QSizeF size, double radius) {
    const double w = size.width(), h = size.height(), x = point.x(), y = point.y();
    if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(x) || !std::isfinite(y) || w <= 0 || h <= 0)
        return false;
    if (x < 0 || y < 0 || x > w || y > h) return false;
    const double r = std::isfinite(radius) ? std::clamp(radius, 0.0, std::min(w, h) / 2) : 0.0;
    // The nearest corner's centre; inside the straight edges' band it is the point itself.
    const double cx = std::clamp(x, r, w - r);
    const double cy = std::clamp(y, r, h - r);
    const double dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

Task<void> openPhotoViewer(QQuickItem* view, QStringList urls, int index, qint64 itemId, QString title) {
    Q_UNUSED(view);
    const QStringList photos = normalizePhotoUrls(urls);
    if (photos.isEmpty()) co_return;
    const QVariantMap properties{{QStringLiteral("photos"), photos},
                                 {QStringLiteral("initialIndex"), photoViewerStartIndex(index, int(photos.size()))},
                                 {QStringLiteral("itemId"), double(itemId)},
                                 {QStringLiteral("title"), title}};
    co_await pushQmlPage(RootViewRules::instance().navigator(), kPhotoViewerPage, properties);
}

QVariantList PhotoMosaicRules::tiles(int count, double width) const {
    QVariantList maps;
    for (const PhotoMosaicTile& tile : photoMosaicTiles(count, width)) {
        maps << QVariantMap{{QStringLiteral("index"), tile.index},        {QStringLiteral("x"), tile.rect.x()},
                            {QStringLiteral("y"), tile.rect.y()},         {QStringLiteral("width"), tile.rect.width()},
                            {QStringLiteral("height"), tile.rect.height()}};
    }
    return maps;
}

void PhotoMosaicRules::open(QQuickItem* view, const QStringList& urls, int index, double itemId,
                            const QString& title) const {
    launch([view = QPointer<QQuickItem>(view), urls, index, itemId, title]() -> Task<void> {
        try {
            co_await openPhotoViewer(view, urls, index, qint64(itemId), title);
        } catch (...) {
            // A viewer that cannot be made leaves the mosaic as it was.
        }
    });
}

}  // namespace quorvinel

#include "moc_photo_mosaic.cpp"
