#pragma once

// The card rules for the catalog's QML cards: CatalogCards.kindBadge(anime),
// CatalogCards.tileKindLabel(anime), CatalogCards.episodeBadgeWidth(...).

#include "shell/home/catalog_card_rules.h"

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quorvinel::home {

class CatalogCards : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {label, start, end, border, shadow}, or an empty map for no badge.
    Q_INVOKABLE QVariantMap kindBadge(const QVariant& anime) const;
    Q_INVOKABLE QString tileKindLabel(const QVariant& anime) const;
    Q_INVOKABLE QString compactCount(const QVariant& count) const;
    Q_INVOKABLE QString oneDecimal(const QVariant& value) const;
    // [{text, glyph}] for views, comments and rating, the absent ones left out.
    Q_INVOKABLE QVariantList counters(const QVariant& anime) const;
    Q_INVOKABLE double episodeBadgeWidth(const QString& label, bool small, double maxWidth, const QFont& font) const;
    Q_INVOKABLE bool compact(double screenWidth, double pixelRatio) const { return animeCardCompact(screenWidth, pixelRatio); }
    Q_INVOKABLE QVariantMap cardMetrics(int columns, double cellWidth, bool compact, double themeTitleSize,
                                        double themeGenreSize) const;
    Q_INVOKABLE QVariantMap listPoster(bool compact, bool landscape) const;
    Q_INVOKABLE bool badgeSmall(double cellWidth, double mediaWidth, int columns, bool compact) const {
        return gridBadgeSmall(cellWidth, mediaWidth, columns, compact);
    }
    Q_INVOKABLE double badgeMaxWidth(double cellWidth, double mediaWidth, int columns, bool compact) const {
        return gridBadgeMaxWidth(cellWidth, mediaWidth, columns, compact);
    }
    Q_INVOKABLE QString excerpt(const QVariant& anime) const;
    Q_INVOKABLE QString tileImageUrl(const QVariant& anime) const;
    Q_INVOKABLE QString tileMetaLine(const QVariant& anime) const;
    Q_INVOKABLE QString genresSummary(const QVariant& anime) const;
    Q_INVOKABLE QString ratingText(const QVariant& rating) const;
};

}  // namespace quorvinel::home
