#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/profile/profile_api.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

[[noreturn]] void failWith(const Json& reply, const QString& fallback) {
    const Json& message = jsonValueAt(reply, "message");
    const QString text = message.is_null() ? QString() : jsonTextForm(message);
    throw MessageException(text.isEmpty() ? fallback : text);
}

// "result", else "message" when "result" is null.
const Json& payloadOf(const Json& reply) {
    const Json& result = jsonValueAt(reply, "result");
    return result.is_null() ? jsonValueAt(reply, "message") : result;
}

// The hash of an achievements request: the account's, else one remembered
// for that user at any age, else the session's lookup; none when all fail.
Task<QString> achievementsHash(qint64 userId) {
    UserSession& session = UserSession::instance();
    const auto& current = session.current();
    const bool own = current && current->id == userId && userId > 0;
    if (own && !current->userHash.value_or(QString()).trimmed().isEmpty())
        co_return current->userHash->trimmed();
    if (const std::optional<QString> remembered = session.rememberedUserHash(userId)) {
        const QString hash = remembered->trimmed();
        if (!hash.isEmpty()) co_return hash;
    }
    if (!own) co_return QString();
    try {
        co_return (co_await session.requireUserHash(userId)).trimmed();
    } catch (...) {
        co_return QString();  // no hash only means a reply without hidden data
    }
}

}  // namespace

bool ProfileApi::isSuccessStatus(const Json& reply) {
    const Json& status = jsonValueAt(reply, "status");
    if (status.is_null()) return false;
    // The transport lets "ok" through; these reads take nothing but "success".
    return jsonTextForm(status) == QLatin1String("success");
}

Task<ListStatistics> ProfileApi::getUserListAnalytics(qint64 targetUserId) {
    if (targetUserId <= 0) co_return ListStatistics{};
    Json request = Json::object();
    request["method"] = "getUserListAnalytics";
    request["target_user_id"] = toJson(QString::number(targetUserId));
    const qint64 viewer = UserSession::instance().currentUserId();
    if (viewer > 0) {
        const QString hash = co_await UserSession::instance().requireUserHash(viewer);
        request["user_id"] = toJson(QString::number(viewer));
        request["user_hash"] = toJson(hash);
    }
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);
    if (!isSuccessStatus(reply)) failWith(reply, QStringLiteral("Не удалось получить статистику по спискам"));
    const Json& data = payloadOf(reply);
    co_return data.is_object() ? ListStatistics::fromJson(data) : ListStatistics{};
}

Task<ProfileStats> ProfileApi::getUserProfileStats(qint64 userId) {
    Json request = Json::object();
    request["method"] = "getUserProfileStats";
    request["user_id"] = toJson(QString::number(userId));
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);
    if (!isSuccessStatus(reply)) failWith(reply, QStringLiteral("Не удалось получить статистику"));
    const Json& data = payloadOf(reply);
    co_return data.is_object() ? ProfileStats::fromJson(data) : ProfileStats{};
}

Task<UserAchievements> ProfileApi::getUserAchievements(qint64 userId, bool includeHidden, bool forceProgressRefresh) {
    const QString id = QString::number(userId);
    Json request = Json::object();
    request["method"] = "getUserAchievements";
    request["user_id"] = toJson(id);
    request["include_hidden"] = includeHidden ? "1" : "0";
    const QString hash = co_await achievementsHash(userId);
    if (!hash.isEmpty()) {
        request["user_hash"] = toJson(hash);
        if (forceProgressRefresh) request["force_progress_refresh"] = "1";
    }
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);
    if (!isSuccessStatus(reply)) failWith(reply, QStringLiteral("Не удалось получить достижения"));
    Json result = jsonValueAt(reply, "result");
    if (!result.is_object()) throw MessageException(QStringLiteral("Некорректный ответ getUserAchievements"));

    const Json& catalogue = jsonValueAt(result, "catalog");
    if (!catalogue.is_array() || catalogue.empty()) {
        Json catalogueRequest = Json::object();
        catalogueRequest["method"] = "getAchievementsCatalog";
        catalogueRequest["user_id"] = toJson(id);
        const QList<Json> items = co_await requestResultList(std::move(catalogueRequest));
        if (!items.isEmpty()) {
            Json list = Json::array();
            for (const Json& item : items) list.push_back(item);
            result["catalog"] = list;
            result["achievements_catalog"] = std::move(list);
        }
    }
    const Json& ranks = jsonValueAt(result, "ranks");
    if (!ranks.is_array() || ranks.empty()) {
        Json ranksRequest = Json::object();
        ranksRequest["method"] = "getRanksCatalog";
        ranksRequest["user_id"] = toJson(id);
        if (const std::optional<Json> ladder = co_await requestResultMap(std::move(ranksRequest))) {
            const Json& ladderRanks = jsonValueAt(*ladder, "ranks");
            if (ladderRanks.is_array() && !ladderRanks.empty()) result["ranks"] = ladderRanks;
            for (const char* key : {"current_rank", "next_rank", "current_threshold", "next_threshold",
                                    "points_to_next", "progress_percent"}) {
                const Json& value = jsonValueAt(*ladder, key);
                if (!value.is_null()) result[key] = value;
            }
        }
    }
    co_return UserAchievements::fromJson(result);
}

}  // namespace quorvinel
