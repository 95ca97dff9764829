#pragma once

#include "core/json.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

namespace quorvinel {

// How many titles a user keeps in each list status, the episodes and minutes
// watched, and the watched title formats. The empty record has every number
// 0 and no formats.
struct ListStatistics {
    qint64 total = 0;
    qint64 watching = 0;
    qint64 planned = 0;
    qint64 watched = 0;
    qint64 postponed = 0;
    qint64 dropped = 0;
    qint64 rewatching = 0;
    qint64 watchedEpisodes = 0;
    qint64 watchedMinutes = 0;
    // Format name (trimmed, never empty) → a positive count, in reply order.
    QList<QPair<QString, qint64>> formats;

    // Reads a reply map leniently; never fails.
    static ListStatistics fromJson(const Json& map);
    // Every field by name, the formats as a list of {name, count} maps.
    QVariantMap toVariantMap() const;
    bool isEmpty() const { return total == 0 && watchedEpisodes == 0 && watchedMinutes == 0; }

    bool operator==(const ListStatistics&) const = default;
};

}  // namespace quorvinel
