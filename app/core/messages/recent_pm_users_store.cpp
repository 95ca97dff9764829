#include "core/messages/recent_pm_users_store.h"

#include "core/async/serial_task_queue.h"
#include "core/messages/chat_records.h"
#include "core/messages/user_scoped_preferences.h"
#include "core/session/user_session.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <algorithm>
#include <exception>

namespace quorvinel {
namespace {

SerialTaskQueue& recentUsersQueue() {
    static SerialTaskQueue queue;
    return queue;
}

Task<QList<RecentPmUser>> loadRecentNow(qint64 userId) {
    try {
        const std::optional<QString> text = co_await readUserScopedString(RecentPmUsersStore::kPreferenceKey, userId);
        if (!text || trimmedText(*text).isEmpty()) co_return QList<RecentPmUser>();
        co_return RecentPmUsersStore::fromJson(parseJson(*text));
    } catch (const std::exception&) {
    }
    co_return QList<RecentPmUser>();
}

Task<void> saveRecentNow(qint64 userId, QList<RecentPmUser> users) {
    if (users.size() > RecentPmUsersStore::kMaxUsers) users.resize(RecentPmUsersStore::kMaxUsers);
    Json list = Json::array();
    for (const RecentPmUser& u : users) list.push_back(u.toJson());
    co_await writeUserScopedString(RecentPmUsersStore::kPreferenceKey, userId, QString::fromStdString(list.dump()));
}

Task<QList<RecentPmUser>> changeRecent(std::function<void(QList<RecentPmUser>&)> change) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) co_return QList<RecentPmUser>();
    co_return co_await recentUsersQueue().run([userId, change]() -> Task<QList<RecentPmUser>> {
        QList<RecentPmUser> users = co_await loadRecentNow(userId);
        change(users);
        if (users.size() > RecentPmUsersStore::kMaxUsers) users.resize(RecentPmUsersStore::kMaxUsers);
        co_await saveRecentNow(userId, users);
        co_return users;
    });
}

}  // namespace

RecentPmUser RecentPmUser::fromJson(const Json& m) {
    RecentPmUser u;
    u.peerId = parseIntText(firstNonNullValue(m, {"id", "user_id"}));
    u.name = textOrEmpty(firstNonNullValue(m, {"name", "login", "user_name"}));
    u.avatarUrl = textOrNone(firstNonNullValue(m, {"avatar", "foto", "photo"}));
    u.groupId = intOrNone(firstNonNullValue(m, {"group_id", "user_group_id", "user_group"}));
    u.touchedAt = parseIntText(firstNonNullValue(m, {"touched_at", "ts"}));
    return u;
}

Json RecentPmUser::toJson() const {
    Json m = Json::object();
    m["id"] = peerId;
    m["name"] = name.toStdString();
    m["avatar"] = jsonOrNull(avatarUrl);
    m["group_id"] = jsonOrNull(groupId);
    m["touched_at"] = touchedAt;
    return m;
}

QList<RecentPmUser> RecentPmUsersStore::fromJson(const Json& list) {
    QList<RecentPmUser> users;
    if (!list.is_array()) return users;
    for (const Json& element : list) {
        if (!element.is_object()) continue;
        RecentPmUser u = RecentPmUser::fromJson(element);
        if (u.peerId > 0 && !trimmedText(u.name).isEmpty()) users << u;
    }
    std::stable_sort(users.begin(), users.end(),
                     [](const RecentPmUser& a, const RecentPmUser& b) { return a.touchedAt > b.touchedAt; });
    if (users.size() > kMaxUsers) users.resize(kMaxUsers);
    return users;
}

Task<QList<RecentPmUser>> RecentPmUsersStore::load() {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) co_return QList<RecentPmUser>();
    co_return co_await recentUsersQueue().run([userId] { return loadRecentNow(userId); });
}

Task<QList<RecentPmUser>> RecentPmUsersStore::remember(RecentPmUser user) {
    co_return co_await changeRecent([user](QList<RecentPmUser>& users) {
        users.removeIf([&](const RecentPmUser& u) { return u.peerId == user.peerId; });
        users.prepend(user);
    });
}

Task<QList<RecentPmUser>> RecentPmUsersStore::forget(qint64 peerId) {
    co_return co_await changeRecent([peerId](QList<RecentPmUser>& users) {
        users.removeIf([&](const RecentPmUser& u) { return u.peerId == peerId; });
    });
}

Task<void> RecentPmUsersStore::save(QList<RecentPmUser> users) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) co_return;
    co_await recentUsersQueue().run([userId, users] { return saveRecentNow(userId, users); });
}

}  // namespace quorvinel
