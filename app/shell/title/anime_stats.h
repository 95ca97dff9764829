#pragma once

// The statistics of one title ("getAnimeStats"): views, comments, list
// entries by status, favourites, who watches it right now with the titles
// watched most, its best and worst comments, and the metric trends. The
// records are immutable; the readers never fail on odd values.

#include "core/async/task.h"
#include "core/json.h"
#include "core/titles/anime_details.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace quorvinel {

struct ListStatusCount {
    qint64 listType = 0;
    QString label;
    qint64 count = 0;
    static ListStatusCount fromJson(const Json& map);
};

struct WatchingNowEntry {
    qint64 postId = 0;
    qint64 watchers = 0;
    std::optional<AnimeDetails> anime;
    QString title;
    static WatchingNowEntry fromJson(const Json& map);
};

struct AnimeStatsComment {
    QString author;
    QString text;
    std::optional<QString> avatarUrl;
    qint64 rating = 0;
    qint64 likes = 0;
    qint64 dislikes = 0;
    std::optional<QDateTime> date;
    static AnimeStatsComment fromJson(const Json& map);
};

struct AnimeStats {
    qint64 views = 0;
    qint64 comments = 0;
    qint64 totalInLists = 0;
    qint64 favorites = 0;
    qint64 currentWatchers = 0;
    QList<ListStatusCount> listEntries;
    QList<WatchingNowEntry> watchingTop;  // positive ids and watchers only
    QList<AnimeStatsComment> bestComments;
    QList<AnimeStatsComment> worstComments;
    QMap<QString, QList<qint64>> trends;  // each list non-empty and non-negative

    static AnimeStats fromJson(const Json& result);
};

// Metric key → its non-negative values; lists left empty are not kept.
QMap<QString, QList<qint64>> parseAnimeStatsTrends(const Json& value);

// The title's statistics, signed in as the current user when there is one;
// retried on passing failures. Fails before sending for a post id below 1.
Task<AnimeStats> fetchAnimeStats(qint64 postId);
// The request map for a post id and, when signed in, the user's id and hash.
Json animeStatsRequest(qint64 postId, qint64 userId, const QString& userHash);
// The stats of a reply; "Сервер вернул пустую статистику" unless "result" is a map.
AnimeStats animeStatsFromReply(const Json& reply);

}  // namespace quorvinel
