#include "core/images/app_images.h"

#include "core/images/app_image_cache.h"
#include "core/images/image_sizing.h"
#include "core/net/server_mirrors.h"

#include <QQmlEngine>

namespace quorvinel {
namespace {

std::optional<int> side(int value) { return value > 0 ? std::optional<int>(value) : std::nullopt; }

}  // namespace

QString resolveAppImageSource(const QString& source) {
    const QString trimmed = source.trimmed();
    if (trimmed.isEmpty()) return {};
    // The app's own packaged pictures are no site addresses.
    if (trimmed.startsWith(QLatin1String("qrc:/"))) return trimmed;
    return ServerMirrors::instance().normalizeSiteUrl(trimmed).trimmed();
}

void evictCachedImageForSource(const QString& source) {
    const QString address = resolveAppImageSource(source);
    if (!address.isEmpty()) AppImageCache::instance().evict(address);
}

AppImages* AppImages::create(QQmlEngine* engine, QJSEngine*) {
    const QString id = QString::fromLatin1(kAppImageProviderId);
    if (engine && !engine->imageProvider(id)) engine->addImageProvider(id, new AppImageProvider);
    return new AppImages;
}

QUrl AppImages::providerUrl(const QString& resolvedSource) const { return appImageProviderUrl(resolvedSource); }

bool AppImages::isAnimated(const QString& resolvedSource) const { return isAnimatedImageUrl(resolvedSource); }

QSizeF AppImages::decodeSize(double width, double height, double devicePixelRatio, int maxWidth, int maxHeight,
                            int decodeWidth, int decodeHeight, bool animated) const {
    ImageSizingInput input;
    input.width = width;
    input.height = height;
    input.devicePixelRatio = devicePixelRatio;
    input.maxWidth = side(maxWidth);
    input.maxHeight = side(maxHeight);
    input.decodeWidth = side(decodeWidth);
    input.decodeHeight = side(decodeHeight);
    input.animated = animated;
    const ImageDecodeSize size = imageDecodeSize(input);
    return QSizeF(size.width.value_or(0), size.height.value_or(0));
}

bool AppImages::isInMemory(const QString& resolvedSource, QSizeF decodeSize) const {
    return !resolvedSource.isEmpty() && AppImageCache::instance().contains(resolvedSource, decodeSize.toSize());
}

QString AppImages::failureOf(const QString& resolvedSource, QSizeF decodeSize) const {
    if (resolvedSource.isEmpty()) return {};
    return AppImageCache::instance().failureOf(resolvedSource, decodeSize.toSize());
}

}  // namespace quorvinel

#include "moc_app_images.cpp"
