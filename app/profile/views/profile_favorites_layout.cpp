#include "profile/views/profile_favorites_layout.h"

#include "core/texts/translate.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

constexpr double kLinkHeight = 34;
constexpr double kSpacing = 9;
constexpr double kAnimeTile = 80;
constexpr double kCharacterRow = 124;

double usable(double height) { return std::isfinite(height) ? std::max(0.0, height) : 0.0; }

}  // namespace

bool favoritesHeightBounded(double height) { return std::isfinite(height) && height >= 0; }

FavoritesAdaptiveMetrics favoritesAdaptiveMetrics(double height, qsizetype entries) {
    const double h = usable(height);
    FavoritesAdaptiveMetrics out;
    out.linkHeight = entries > 0 ? std::min(h, kLinkHeight) : 0;
    out.previewHeight = std::clamp(h - out.linkHeight, 0.0, h);
    return out;
}

qsizetype favoriteAnimeColumnCount(double height, qsizetype entries) {
    const auto fit = qsizetype(std::floor((usable(height) + kSpacing) / (kAnimeTile + kSpacing)));
    return std::clamp<qsizetype>(fit, 0, std::max<qsizetype>(0, entries));
}

qsizetype favoriteCharacterGridRows(double height, qsizetype entries) {
    const qsizetype needed = (std::max<qsizetype>(0, entries) + 1) / 2;
    const auto fit = qsizetype(std::floor((usable(height) + kSpacing) / (kCharacterRow + kSpacing)));
    return std::max<qsizetype>(0, std::min(needed, fit));
}

qint64 favoritesChipCount(qsizetype entries, qint64 total) { return std::max<qint64>(entries, total); }

CollectionGridMetrics collectionCharacterGridMetrics(double width) {
    const double w = usable(width);
    if (w >= 700) return {4, 0.88};
    if (w >= 470) return {3, 0.88};
    return {2, 0.83};
}

QString collectionAvailabilitySummary(qint64 entries, qint64 available, qint64 limit) {
    QString text = QStringLiteral("В коллекции ") + QString::number(entries) + QStringLiteral(" • доступно ") +
                   QString::number(available);
    if (limit >= 1) text += QStringLiteral(" / ") + QString::number(limit);
    return translateText(text);
}

QVariantMap ProfileFavoritesRules::adaptive(double height, int entries) const {
    const FavoritesAdaptiveMetrics m = favoritesAdaptiveMetrics(height, entries);
    return {{QStringLiteral("linkHeight"), m.linkHeight}, {QStringLiteral("previewHeight"), m.previewHeight}};
}

QVariantMap ProfileFavoritesRules::collectionGrid(double width) const {
    const CollectionGridMetrics m = collectionCharacterGridMetrics(width);
    return {{QStringLiteral("columns"), m.columns}, {QStringLiteral("aspectRatio"), m.aspectRatio}};
}

}  // namespace quorvinel

#include "moc_profile_favorites_layout.cpp"
