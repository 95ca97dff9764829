#pragma once

// One entry of a curated top list as its screens keep it.

#include "core/json.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace quorvinel {

struct TopListEntry {
    Q_GADGET
    Q_PROPERTY(int position MEMBER position CONSTANT)
    Q_PROPERTY(qint64 animeId MEMBER animeId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString posterUrl MEMBER posterUrl CONSTANT)
    Q_PROPERTY(QString year MEMBER year CONSTANT)
    Q_PROPERTY(QString type MEMBER type CONSTANT)
    Q_PROPERTY(QString episodeLabel MEMBER episodeLabel CONSTANT)
    Q_PROPERTY(QString ratingText READ ratingText CONSTANT)
    Q_PROPERTY(QString viewsText READ viewsText CONSTANT)
    Q_PROPERTY(qint64 views MEMBER views CONSTANT)

public:
    int position = 0;
    qint64 animeId = 0;
    QString title;
    QString posterUrl;
    QString year;
    QString type;
    QString episodeLabel;
    std::optional<double> rating;  // one decimal
    qint64 views = 0;

    static TopListEntry fromJson(const Json& map);
    // One decimal, "—" without a rating.
    QString ratingText() const;
    // "{count} просмотров" grouped in threes, "Без просмотров" below one.
    QString viewsText() const;
    bool operator==(const TopListEntry&) const = default;
};

// The entries of a reply's "items"; none when it is not a list. Elements
// that are not maps are skipped.
QList<TopListEntry> parseTopListItems(const Json& payload);

// "has_more" read as an integer: only 1 (or "1") means more.
bool topListHasMore(const Json& payload);

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::TopListEntry)
