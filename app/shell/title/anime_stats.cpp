#include "shell/title/anime_stats.h"

#include "core/apiclient/api_client.h"
#include "core/apiclient/transient_request.h"
#include "core/catalog/catalog_readers.h"
#include "core/errors.h"
#include "core/net/site_url_normalisation.h"
#include "core/session/user_session.h"
#include "core/titles/post_content.h"

namespace quorvinel {
namespace {

// The value under the first key present and not null; null when none is.
const Json& firstOf(const Json& map, std::initializer_list<const char*> keys) {
    static const Json none;
    if (!map.is_object()) return none;
    for (const char* key : keys) {
        const auto it = map.find(key);
        if (it != map.end() && !it->is_null()) return *it;
    }
    return none;
}

qint64 intOf(const Json& map, std::initializer_list<const char*> keys) { return parseIntRounded(firstOf(map, keys)); }

template <class T>
QList<T> listOf(const Json& map, std::initializer_list<const char*> keys) {
    QList<T> out;
    const Json& value = firstOf(map, keys);
    if (!value.is_array()) return out;
    for (const Json& item : value) {
        if (item.is_object()) out << T::fromJson(item);
    }
    return out;
}

// Seconds since the epoch, or milliseconds from 10¹² on (as the post readers
// take them); texts as dates.
std::optional<QDateTime> commentDate(const Json& value) {
    if (value.is_number()) return parseNextEpisodeTime(Json(qint64(value.get<double>())));
    if (value.is_null()) return std::nullopt;
    return parsePostDate(Json(trimmedOr(value).toStdString()));
}

}  // namespace

ListStatusCount ListStatusCount::fromJson(const Json& map) {
    ListStatusCount out;
    out.listType = intOf(map, {"type", "list_type"});
    out.label = trimmedOr(firstOf(map, {"label"}), QStringLiteral("Список"));
    out.count = intOf(map, {"count", "cnt"});
    return out;
}

WatchingNowEntry WatchingNowEntry::fromJson(const Json& map) {
    WatchingNowEntry out;
    if (const Json& anime = firstOf(map, {"anime"}); anime.is_object()) {
        try {
            out.anime = AnimeDetails::fromSitePost(anime);
        } catch (...) {
            out.anime.reset();  // the entry keeps its other fields
        }
    }
    const Json& id = firstOf(map, {"post_id", "id"});
    out.postId = !id.is_null() ? parseIntRounded(id) : (out.anime ? out.anime->id() : 0);
    out.watchers = intOf(map, {"count", "watchers"});
    const QString fallback = out.anime ? out.anime->title() : QStringLiteral("Тайтл #%1").arg(out.postId);
    out.title = trimmedOr(firstOf(map, {"title"}), fallback);
    return out;
}

AnimeStatsComment AnimeStatsComment::fromJson(const Json& map) {
    AnimeStatsComment out;
    out.date = commentDate(firstOf(map, {"date", "created_at"}));
    out.author = trimmedOr(firstOf(map, {"autor", "author", "name"}), QStringLiteral("Гость"));
    out.text = trimmedOr(firstOf(map, {"text"}));
    const Json& avatar = firstOf(map, {"avatar_url", "avatar", "foto", "photo"});
    if (!avatar.is_null()) {
        const QString url = normalizeMediaUrl(avatar).trimmed();
        if (!url.isEmpty()) out.avatarUrl = url;
    }
    out.rating = intOf(map, {"rating"});
    out.likes = intOf(map, {"likes"});
    out.dislikes = intOf(map, {"dislikes"});
    return out;
}

QMap<QString, QList<qint64>> parseAnimeStatsTrends(const Json& value) {
    QMap<QString, QList<qint64>> out;
    if (!value.is_object()) return out;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!it->is_array()) continue;
        QList<qint64> numbers;
        for (const Json& item : *it) {
            const qint64 n = parseIntRounded(item);
            if (n >= 0) numbers << n;
        }
        if (!numbers.isEmpty()) out.insert(QString::fromStdString(it.key()), numbers);
    }
    return out;
}

AnimeStats AnimeStats::fromJson(const Json& result) {
    AnimeStats out;
    out.views = intOf(result, {"views", "news_read"});
    out.comments = intOf(result, {"comments", "comm_num"});
    out.totalInLists = intOf(result, {"total_in_lists", "lists_total"});
    out.favorites = intOf(result, {"favorites", "favorite_count"});
    out.currentWatchers = intOf(result, {"current_watchers", "watchers"});
    out.listEntries = listOf<ListStatusCount>(result, {"list_stats", "lists"});
    for (const WatchingNowEntry& entry : listOf<WatchingNowEntry>(result, {"watching_top", "top"})) {
        if (entry.postId >= 1 && entry.watchers >= 1) out.watchingTop << entry;
    }
    out.bestComments = listOf<AnimeStatsComment>(result, {"best_comments"});
    out.worstComments = listOf<AnimeStatsComment>(result, {"worst_comments"});
    out.trends = parseAnimeStatsTrends(firstOf(result, {"trends", "trend"}));
    return out;
}

Json animeStatsRequest(qint64 postId, qint64 userId, const QString& userHash) {
    Json map = Json::object();
    map["method"] = "getAnimeStats";
    map["post_id"] = std::to_string(postId);
    if (userId > 0) {
        map["user_id"] = std::to_string(userId);
        map["user_hash"] = userHash.toStdString();
    }
    return map;
}

AnimeStats animeStatsFromReply(const Json& reply) {
    const Json& result = reply.is_object() && reply.contains("result") ? reply["result"] : Json();
    if (!result.is_object()) throw MessageException(QStringLiteral("Сервер вернул пустую статистику"));
    return AnimeStats::fromJson(result);
}

Task<AnimeStats> fetchAnimeStats(qint64 postId) {
    if (postId < 1) throw PreconditionError(QStringLiteral("postId must be positive: %1").arg(postId));
    const qint64 userId = UserSession::instance().currentUserId();
    QString hash;
    if (userId > 0) hash = co_await UserSession::instance().requireUserHash(userId);
    const Json map = animeStatsRequest(postId, userId, hash);
    const Json reply = co_await retryTransientRequest([map] { return ApiClient::request(map); });
    co_return animeStatsFromReply(reply);
}

}  // namespace quorvinel
