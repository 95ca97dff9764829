#include "settings/notification_settings_api.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"
#include "shell/title/title_action_requests.h"

#include <cmath>

namespace quorvinel {
namespace {

Task<Json> signedCall(const char* method, qint64 userId) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json map = Json::object();
    map["method"] = method;
    map["user_id"] = std::to_string(userId);
    map["user_hash"] = hash.toStdString();
    co_return map;
}

// The payload with text keys only.
Json textKeyed(const Json& map) { return map.is_object() ? map : Json::object(); }

QString trimmedText(const Json& entry, const char* key) {
    const Json& value = jsonValueAt(entry, key);
    return value.is_null() ? QString() : jsonTextForm(value).trimmed();
}

}  // namespace

QList<Json> readReleaseSubscriptionsReply(const Json& reply) {
    const Json payload = textKeyed(exactSuccessResult(reply, QStringLiteral("Не удалось получить подписки")));
    QList<Json> items;
    const Json& list = jsonValueAt(payload, "items");
    if (!list.is_array()) return items;
    for (const Json& item : list) {
        if (!item.is_object()) throw FormatException(translateText(QStringLiteral("Не удалось получить подписки")));
        items << item;
    }
    return items;
}

Task<QList<Json>> listReleaseSubscriptions(qint64 userId) {
    Json map = co_await signedCall("listAnimeReleaseSubscriptions", userId);
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    co_return readReleaseSubscriptionsReply(reply);
}

Task<Json> fetchPushQuietHours(qint64 userId) {
    Json map = co_await signedCall("getUserPushQuietHours", userId);
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    co_return textKeyed(exactSuccessResult(reply, QStringLiteral("Не удалось получить настройки уведомлений")));
}

Task<Json> setPushQuietHours(bool enabled, qint64 userId) {
    Json map = co_await signedCall("setUserPushQuietHours", userId);
    map["enabled"] = enabled ? "1" : "0";
    map["start_minute"] = std::to_string(kQuietHoursStartMinute);
    map["end_minute"] = std::to_string(kQuietHoursEndMinute);
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    co_return textKeyed(exactSuccessResult(reply, QStringLiteral("Не удалось изменить настройки уведомлений")));
}

bool readNotificationFlag(const Json& value) {
    if (value.is_null()) return false;
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    const QString text = jsonTextForm(value).trimmed().toLower();
    return text == u"1" || text == u"true" || text == u"yes" || text == u"on";
}

qint64 subscriptionPostId(const Json& entry) {
    const Json& value = jsonValueAt(entry, "post_id");
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        return std::isfinite(d) && std::abs(d) < 9e18 ? qint64(d) : 0;
    }
    if (value.is_string()) return parseIntegerText(QString::fromStdString(value.get<std::string>()).trimmed()).value_or(0);
    return 0;
}

QString subscriptionTitle(const Json& entry) {
    const QString title = trimmedText(entry, "title");
    return translateText(title.isEmpty() ? QStringLiteral("Без названия") : title);
}

QString subscriptionPosterUrl(const Json& entry) { return trimmedText(entry, "poster_url"); }

QString subscriptionEpisodeText(const Json& entry) {
    if (const QString next = trimmedText(entry, "next_episode_label"); !next.isEmpty())
        return translateTextWith(QStringLiteral("Следующая: {episode}"), {{QStringLiteral("episode"), translateText(next)}});
    if (const QString current = trimmedText(entry, "current_episode_label"); !current.isEmpty())
        return translateTextWith(QStringLiteral("Текущая: {episode}"), {{QStringLiteral("episode"), translateText(current)}});
    return translateText(QStringLiteral("Ожидается новая серия"));
}

}  // namespace quorvinel
