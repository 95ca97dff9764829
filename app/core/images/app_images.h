#pragma once

// What the picture views of QML ask C++: the resolved address of a source,
// its provider address, the decode size and whether it is animated. Creating
// the singleton in an engine installs the picture provider there.

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

// The address AppImage shows for `source`: the trimmed source normalised by
// the mirror registry.
QString resolveAppImageSource(const QString& source);
// The memory copy of the picture AppImage builds for `source` without any
// size ("cachedImageProviderForSource") goes, with its other decoded sizes.
void evictCachedImageForSource(const QString& source);

class AppImages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static AppImages* create(QQmlEngine* engine, QJSEngine*);

    Q_INVOKABLE QString resolveSource(const QString& source) const { return resolveAppImageSource(source); }
    Q_INVOKABLE QUrl providerUrl(const QString& resolvedSource) const;
    Q_INVOKABLE bool isAnimated(const QString& resolvedSource) const;
    // Sides below 1 are unset; the answer's unset sides are 0.
    Q_INVOKABLE QSizeF decodeSize(double width, double height, double devicePixelRatio, int maxWidth, int maxHeight,
                                 int decodeWidth, int decodeHeight, bool animated) const;
    // Whether the picture is decoded in memory already, so no loading contents show.
    Q_INVOKABLE bool isInMemory(const QString& resolvedSource, QSizeF decodeSize) const;
    Q_INVOKABLE void evict(const QString& source) const { evictCachedImageForSource(source); }
    // Why the still picture failed to load, or empty when that is not known.
    Q_INVOKABLE QString failureOf(const QString& resolvedSource, QSizeF decodeSize) const;

private:
    explicit AppImages(QObject* parent = nullptr) : QObject(parent) {}
};

}  // namespace quorvinel
