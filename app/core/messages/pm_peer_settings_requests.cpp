// The requests about one peer beyond the thread: the dialog's auto-delete
// period and the list of users the caller blocked.
#include "core/messages/messages_api.h"
#include "core/messages/pm_blocked_user.h"

#include "core/errors.h"
#include "core/net/site_url_normalisation.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

bool isRetentionMonths(qint64 months) { return months == 0 || months == 1 || months == 3 || months == 6; }

// A number or a decimal text; 0 for anything else.
qint64 integerOrZero(const Json& value) { return parseNullableInt(value).value_or(0); }

}  // namespace

PmBlockedUser PmBlockedUser::fromJson(const Json& source) {
    const Json map = source.is_object() ? source : Json::object();
    PmBlockedUser user;
    user.userId = integerOrZero(firstNonNullValue(map, {"user_id", "blocked_id"}));
    user.name = readJsonString(firstNonNullValue(map, {"name", "user_name"}));
    if (user.name.isEmpty()) user.name = QStringLiteral("Пользователь #") + QString::number(user.userId);
    const std::optional<QString> avatar = nonEmptyText(firstNonNullValue(map, {"avatar", "user_avatar", "foto"}));
    if (avatar) user.avatarUrl = normalizeMediaUrl(*avatar);
    const qint64 group = integerOrZero(firstNonNullValue(map, {"user_group", "user_group_id", "group_id"}));
    Json profile = map;
    profile["user_id"] = user.userId;
    profile["name"] = user.name.toStdString();
    profile["avatar"] = user.avatarUrl ? Json(user.avatarUrl->toStdString()) : Json();
    profile["foto"] = profile["avatar"];
    profile["user_group"] = group;
    normalizeUserJson(profile);
    user.profile = UserProfile::fromJson(profile);
    const qint64 seconds = integerOrZero(firstNonNullValue(map, {"created_at", "date"}));
    user.blockedAt = seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds).toLocalTime()
                                 : QDateTime::fromMSecsSinceEpoch(0).toLocalTime();
    return user;
}

Task<int> MessagesApi::getPmMessageRetention(qint64 peerId, qint64 userId) {
    Json map = co_await messagesRequestMap("getPmMessageRetention", userId);
    map["peer_id"] = std::to_string(peerId);
    const Json result = co_await sendMessagesRequest(std::move(map),
                                                     QStringLiteral("Не удалось получить настройку автоудаления"));
    const qint64 months = integerOrZero(jsonValueAt(result.is_object() ? result : Json::object(),
                                                    "message_retention_months"));
    co_return isRetentionMonths(months) ? int(months) : 0;
}

Task<qint64> MessagesApi::setPmMessageRetention(int months, qint64 peerId, qint64 userId) {
    if (!isRetentionMonths(months)) {
        throw PreconditionError(QStringLiteral("(months): Допустимы 0, 1, 3 или 6: ") + QString::number(months));
    }
    Json map = co_await messagesRequestMap("setPmMessageRetention", userId);
    map["peer_id"] = std::to_string(peerId);
    map["message_retention_months"] = std::to_string(months);
    const Json result =
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось изменить автоудаление"));
    co_return integerOrZero(jsonValueAt(result, "deleted_messages"));
}

Task<QList<PmBlockedUser>> MessagesApi::getPmBlockedUsers(qint64 userId) {
    Json map = co_await messagesRequestMap("getPmBlockedUsers", userId);
    const Json result =
        co_await sendMessagesRequest(std::move(map), QStringLiteral("Не удалось получить список блокировок"));
    co_return PmBlockedUser::listFromResult(result);
}

QList<PmBlockedUser> PmBlockedUser::listFromResult(const Json& result) {
    const Json& items = result.is_object() ? jsonValueAt(result, "items") : result;
    QList<PmBlockedUser> users;
    if (!items.is_array()) return users;
    for (const Json& item : items) {
        if (!item.is_object()) continue;
        PmBlockedUser user = PmBlockedUser::fromJson(item);
        if (user.userId > 0) users << std::move(user);
    }
    return users;
}

}  // namespace quorvinel
