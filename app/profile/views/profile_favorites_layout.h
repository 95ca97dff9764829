#pragma once

// The favourites block's and the collection's arithmetic: the filling
// form's heights and how many tiles fit, the tab chips' counts, the
// collection grid's columns and the availability line.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quorvinel {

struct FavoritesAdaptiveMetrics {
    double linkHeight = 0;
    double previewHeight = 0;
    bool operator==(const FavoritesAdaptiveMetrics&) const = default;
};

// Whether a height bounds the block (finite and not negative); an unbounded
// block takes the fixed form.
bool favoritesHeightBounded(double height);
// The link takes min(H, 34) when there is an entry; the preview the rest.
FavoritesAdaptiveMetrics favoritesAdaptiveMetrics(double height, qsizetype entries);
// Title tiles of 80 with 9 between them that fit a preview of `height`.
qsizetype favoriteAnimeColumnCount(double height, qsizetype entries);
// Rows of two character cells, 124 high and 9 apart, that fit.
qsizetype favoriteCharacterGridRows(double height, qsizetype entries);
// A tab chip's count: the larger of the entries and the server's total.
qint64 favoritesChipCount(qsizetype entries, qint64 total);

struct CollectionGridMetrics {
    int columns = 2;
    double aspectRatio = 0.83;
    bool operator==(const CollectionGridMetrics&) const = default;
};
// 4 columns from 700, 3 from 470, else 2; width / height 0.88 from 470.
CollectionGridMetrics collectionCharacterGridMetrics(double width);
// "В коллекции N • доступно A", then " / L" for a limit of at least 1.
QString collectionAvailabilitySummary(qint64 entries, qint64 available, qint64 limit);

// The same for QML: ProfileFavoritesRules.adaptive(h, n) and friends.
class ProfileFavoritesRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE bool bounded(double height) const { return favoritesHeightBounded(height); }
    Q_INVOKABLE QVariantMap adaptive(double height, int entries) const;
    Q_INVOKABLE int animeColumnCount(double height, int entries) const {
        return int(favoriteAnimeColumnCount(height, entries));
    }
    Q_INVOKABLE int characterGridRows(double height, int entries) const {
        return int(favoriteCharacterGridRows(height, entries));
    }
    Q_INVOKABLE double chipCount(int entries, double total) const {
        return double(favoritesChipCount(entries, qint64(total)));
    }
    Q_INVOKABLE QVariantMap collectionGrid(double width) const;
    Q_INVOKABLE QString summary(int entries, int available, double limit) const {
        return collectionAvailabilitySummary(entries, available, qint64(limit));
    }
};

}  // namespace quorvinel
