#pragma once

// The comparison of the viewer's list with another user's, as the server
// computes it. Read leniently: numbers from integers or integer text, else 0.

#include "core/json.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace quorvinel {

struct ListCompatibilityItem {
    QString title;
    QString myStatusLabel;
    QString otherStatusLabel;

    // "title", else "name", trimmed; "Без названия" when both are blank.
    static ListCompatibilityItem fromJson(const Json& map);
    bool operator==(const ListCompatibilityItem&) const = default;
};

struct ListCompatibility {
    qint64 percent = 0;
    qint64 commonTitles = 0;
    qint64 sameStatusTitles = 0;
    qint64 myTotalTitles = 0;
    qint64 otherTotalTitles = 0;
    qint64 sharedWatchedTitles = 0;
    // Empty only in the empty record; a reply without one reads
    // "Совпадений пока мало".
    QString verdict;
    QList<ListCompatibilityItem> previewItems;

    static ListCompatibility fromJson(const Json& map);
    // The percent within 0..100.
    int clampedPercent() const;
    // What the sheet reads; at most `previewLimit` items.
    QVariantMap toVariantMap(int previewLimit) const;
    bool operator==(const ListCompatibility&) const = default;
};

}  // namespace quorvinel
