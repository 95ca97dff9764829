#include "core/posts/friends_feed_api.h"

#include "core/apiclient/api_client.h"
#include "core/async/serial_task_queue.h"
#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

bool succeeded(const Json& reply) {
    const Json& status = jsonValueAt(reply, "status");
    return status.is_string() && status.get<std::string>() == "success";
}

[[noreturn]] void failWith(const Json& reply, const QString& fallback) {
    throw MessageException(nonEmptyText(jsonValueAt(reply, "message")).value_or(fallback));
}

// Writes of one process go one after another, so two taps never lose a time.
SerialTaskQueue& seenQueue() {
    static SerialTaskQueue queue;
    return queue;
}

FriendStorySeenStore::SeenMap readSeen(const std::shared_ptr<PreferencesStore>& store, qint64 userId) {
    FriendStorySeenStore::SeenMap map;
    const std::optional<QString> text = store->getString(FriendStorySeenStore::keyFor(userId));
    if (!text || text->trimmed().isEmpty()) return map;
    Json parsed;
    try {
        parsed = parseJson(*text);
    } catch (const std::exception&) {
        return map;
    }
    if (!parsed.is_object()) return map;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        bool ok = false;
        const qint64 id = QString::fromStdString(it.key()).toLongLong(&ok);
        const qint64 seconds = parseIntOr(it.value(), 0);
        if (ok && id > 0 && seconds > 0) map.insert(id, seconds);
    }
    return map;
}

}  // namespace

Task<PagedResult<UserPost>> FriendsFeedApi::getFriendsFeed(qint64 limit, qint64 start, qint64 userId,
                                                           FriendsFeedQuery query) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json map = Json::object();
    map["method"] = "getFriendsFeed";
    map["user_id"] = std::to_string(userId);
    map["user_hash"] = hash.toStdString();
    if (query.peerId > 0) map["peer_id"] = std::to_string(query.peerId);
    if (const QString tag = query.hashtag.trimmed(); !tag.isEmpty()) map["hashtag"] = tag.toStdString();
    if (const QString text = query.searchQuery.trimmed(); !text.isEmpty()) map["query"] = text.toStdString();
    const QString code = query.filterCode.trimmed();
    map["feed_filter"] = code.isEmpty() ? std::string("all") : code.toStdString();
    if (query.siteScope) map["feed_scope"] = "site";
    map["start"] = std::to_string(start);
    map["limit"] = std::to_string(limit);
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    if (!succeeded(reply)) {
        failWith(reply, query.siteScope ? QStringLiteral("Не удалось получить общую ленту")
                                        : QStringLiteral("Не удалось получить ленту друзей"));
    }
    co_return PagedResult<UserPost>::fromReply(reply, [](const Json& item) { return UserPost::fromJson(item); });
}

QString FriendStorySeenStore::keyFor(qint64 userId) {
    return QStringLiteral("friend_story_seen_v1_") + QString::number(userId);
}

Task<FriendStorySeenStore::SeenMap> FriendStorySeenStore::load(qint64 userId) {
    const auto store = co_await PreferencesStore::instance();
    co_return readSeen(store, userId);
}

Task<FriendStorySeenStore::SeenMap> FriendStorySeenStore::markSeen(qint64 friendId, qint64 seconds, qint64 userId) {
    co_return co_await seenQueue().run([friendId, seconds, userId]() -> Task<SeenMap> {
        const auto store = co_await PreferencesStore::instance();
        SeenMap map = readSeen(store, userId);
        if (friendId > 0 && map.value(friendId, 0) < seconds) {
            map.insert(friendId, seconds);
            Json out = Json::object();
            QList<qint64> ids = map.keys();
            std::sort(ids.begin(), ids.end());
            for (qint64 id : ids) out[std::to_string(id)] = map.value(id);
            const bool written = co_await store->setString(keyFor(userId), QString::fromStdString(out.dump()));
            if (!written) throw StateException(QStringLiteral("Не удалось сохранить просмотр новостей друга"));
        }
        co_return map;
    });
}

}  // namespace quorvinel
