#pragma once

// Up to five pictures of one item as a grid of rounded tiles whose
// arrangement follows their number, and the full-screen viewer a tile opens.

#include "core/async/task.h"

#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorvinel {

inline constexpr int kPhotoMosaicMaxPictures = 5;
inline constexpr double kPhotoMosaicGap = 8;

// An address an image view may load: http(s) with a host, a site path
// ("/..."), or one of the app's own resources ("qrc:/...").
bool isShowablePictureAddress(const QString& address);

// Trimmed, blank and unloadable ones dropped, each once, in order, at most five.
QStringList normalizePhotoUrls(const QStringList& urls);

// 0 for one picture or a negative index, the last for one past the end.
int photoViewerStartIndex(int index, int count);

struct PhotoMosaicTile {
    int index = 0;
    QRectF rect;
};
// The tiles of `count` pictures across `width`, and the mosaic's height.
QList<PhotoMosaicTile> photoMosaicTiles(int count, double width);
double photoMosaicHeight(int count, double width);

inline constexpr double kPhotoTileRadius = 18;
// Whether a press at `point` falls on a tile of `size` with corners rounded
// by `radius`: the cut-off corners belong to what lies beneath.
bool photoTileContains(QPointF point, QSizeF size, double radius = kPhotoTileRadius);

// Normalises the addresses, and when any is left pushes the photo viewer at
// the clamped index, titled `title` (the viewer's own title when empty);
// completes when the viewer is closed.
Task<void> openPhotoViewer(QQuickItem* view, QStringList urls, int index, qint64 itemId, QString title = {});

class PhotoMosaicRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QStringList normalize(const QStringList& urls) const { return normalizePhotoUrls(urls); }
    // [{ index, x, y, width, height }]
    Q_INVOKABLE QVariantList tiles(int count, double width) const;
    Q_INVOKABLE double height(int count, double width) const { return photoMosaicHeight(count, width); }
    Q_INVOKABLE bool tileContains(double x, double y, double width, double height) const {
        return photoTileContains(QPointF(x, y), QSizeF(width, height));
    }
    Q_INVOKABLE void open(QQuickItem* view, const QStringList& urls, int index, double itemId,
                          const QString& title = {}) const;
};

}  // namespace quorvinel
