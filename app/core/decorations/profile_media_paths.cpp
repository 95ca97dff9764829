#include "core/decorations/profile_media_paths.h"

#include "core/decorations/decor_asset_names.h"
#include "core/decorations/profile_decor_catalog.h"

#include <QRegularExpression>

namespace quorvinel {
namespace {

// A bare media file name: rule of both resolvers.
bool isBareProfileMediaName(const QString& key) {
    static const QRegularExpression media(QStringLiteral("\\.(jpe?g|png|gif|webp|apng|webm|mp4|m4v|mov)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return media.match(key).hasMatch() && !key.contains(u'/') && !key.contains(u'\\');
}

// The key itself when normalizeDecorKey keeps it as it is; anything it has
// to rewrite ("../x", "a b") is refused.
std::optional<QString> safeProfileMediaKey(const QString& key) {
    const auto normalized = normalizeDecorKey(key);
    if (!normalized || *normalized != key) return std::nullopt;
    return normalized;
}

std::optional<QString> nonEmptyProfileMediaPath(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

}  // namespace

std::optional<DecorAssetItem> findDecorItemByKey(const QList<DecorAssetItem>& items, const QString& key) {
    for (const DecorAssetItem& item : items)
        if (item.key == key) return item;
    return std::nullopt;
}

std::optional<QString> resolveProfileHeaderPath(const QString& key) {
    const QString k = key.trimmed();
    if (k.isEmpty() || k == u"none") return std::nullopt;
    if (isDirectDecorAssetRef(k)) {
        if (auto path = normalizeDecorAssetPath(k, QStringLiteral("profile_headers")); path && !path->isEmpty())
            return path;
    }
    if (isBareProfileMediaName(k)) return QStringLiteral("assets/profile_headers/") + withoutDotSegments(k);
    QList<DecorAssetItem> headers = ProfileDecorCatalog::headers();
    if (headers.isEmpty()) {
        for (int i = 1; i <= 6; ++i) {
            DecorAssetItem item;
            item.key = QStringLiteral("header_%1").arg(i);
            item.path = QStringLiteral("assets/profile_headers/header_%1.webp").arg(i);
            headers << item;
        }
    }
    if (auto item = findDecorItemByKey(headers, k); item && !item->path.trimmed().isEmpty()) return item->path.trimmed();
    if (auto item = findDecorItemByKey(ProfileDecorCatalog::prizeHeaders(), k); item && !item->path.trimmed().isEmpty())
        return item->path.trimmed();
    const auto safe = safeProfileMediaKey(k);
    if (!safe) return std::nullopt;
    const QString folder = QStringLiteral("assets/profile_headers/");
    if (isDecorHeaderKey(*safe)) return folder + *safe + QStringLiteral(".webm");
    if (*safe == u"header_14") return folder + QStringLiteral("header_14pp.webm");
    static const QStringList animated{"header_25", "header_26", "header_27", "header_28", "header_33",
                                      "header_37", "header_38", "header_40", "header_42", "header_43"};
    if (animated.contains(*safe)) return folder + *safe + QStringLiteral(".webm");
    if (safe->startsWith(QLatin1String("header_"))) return folder + *safe + QStringLiteral(".webp");
    return std::nullopt;
}

QString defaultBackgroundPath(bool dark) { return dark ? kDarkDefaultBackground : kLightDefaultBackground; }

bool isDefaultBackgroundPath(const QString& path) {
    return path.trimmed().startsWith(QLatin1String("assets/default_backgrounds/"));
}

std::optional<QString> resolveProfileBackgroundPath(const QString& key, std::optional<DecorBrightness> brightness) {
    const QString k = key.trimmed();
    if (k.isEmpty() || k == u"none") return std::nullopt;
    if (isDirectDecorAssetRef(k)) {
        if (auto path = normalizeDecorAssetPath(k, QStringLiteral("profile_backgrounds")); path && !path->isEmpty())
            return path;
    }
    if (isBareProfileMediaName(k)) return QStringLiteral("assets/profile_backgrounds/") + withoutDotSegments(k);
    if (k == u"default" || k == u"standard" || k == u"free_default")
        return defaultBackgroundPath(brightness != DecorBrightness::Light);
    for (const auto& list : {ProfileDecorCatalog::backgrounds(), ProfileDecorCatalog::prizeBackgrounds()}) {
        if (auto item = findDecorItemByKey(list, k)) {
            if (auto path = nonEmptyProfileMediaPath(item->pathFor(brightness))) return path;
        }
    }
    const auto safe = safeProfileMediaKey(k);
    if (!safe) return std::nullopt;
    const QString folder = QStringLiteral("assets/profile_backgrounds/");
    if (isDecorBackgroundKey(*safe)) return folder + *safe + QStringLiteral(".webm");
    if (safe->startsWith(QLatin1String("bg_")) || safe->startsWith(QLatin1String("background_")))
        return folder + *safe + QStringLiteral(".webp");
    return std::nullopt;
}

bool isDecorationBackdropKey(const QString& key) {
    const QString k = key.trimmed();
    if (k.isEmpty() || k == u"none") return false;
    if (isDecorBackgroundKey(k)) return true;
    return findDecorItemByKey(ProfileDecorCatalog::backgrounds(), k).has_value();
}

}  // namespace quorvinel
