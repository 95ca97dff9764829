#include "games/achievements/achievements_api.h"

#include "core/apiclient/api_client.h"
#include "core/catalog/catalog_readers.h"
#include "core/errors.h"
#include "core/net/site_url_normalisation.h"
#include "core/values/number_format.h"
#include "core/session/user_session.h"
#include "core/users/rank_progress.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

// A decoration key: trimmed text, empty for "null" in any case.
QString decorKey(const Json& value) {
    const QString text = readJsonString(value);
    return text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0 ? QString() : text;
}

bool topFlag(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (!value.is_string()) return false;
    const QString text = readJsonString(value).toLower();
    return text == u"1" || text == u"true" || text == u"yes" || text == u"on";
}

std::optional<RankLevel> rankAt(const Json& value) { return RankLevel::tryFromJson(value); }

// A copy of a user map with its avatar normalised under all three keys.
Json normalizedUser(const Json& user) {
    Json copy = user;
    const Json& avatar = firstNonNullValue(user, {"avatar", "foto", "photo"});
    const std::string address = normalizeMediaUrl(avatar.is_null() ? QString() : jsonTextForm(avatar)).toStdString();
    copy["avatar"] = address;
    copy["foto"] = address;
    copy["photo"] = address;
    return copy;
}

Json normalizedUsers(const Json& list) {
    Json users = Json::array();
    for (const Json& element : list) {
        if (element.is_object()) users.push_back(normalizedUser(element));
    }
    return users;
}

}  // namespace

AchievementTopUser AchievementTopUser::fromJson(const Json& map) {
    AchievementTopUser u;
    u.userId = parseIntOrRound(firstNonNullValue(map, {"user_id", "uid", "id"}));
    u.name = trimmedOr(firstNonNullValue(map, {"name", "login", "username"}), QStringLiteral("Без имени"));
    u.avatarUrl = readJsonString(firstNonNullValue(map, {"avatar", "foto", "photo"}));
    u.position = parseIntOrRound(firstNonNullValue(map, {"position", "place", "pos", "rank"}));
    u.points = parseIntOrRound(firstNonNullValue(map, {"points", "achiev_points", "achievement_points", "value"}));
    u.achievementsCount = parseIntOrRound(
        firstNonNullValue(map, {"achievements_count", "achiev_count", "badges_count", "count_achievements"}));
    // A number under "rank" is the position and leaves the row without a rank.
    u.currentRank = rankAt(firstNonNullValue(map, {"current_rank", "rank", "user_rank"}));
    u.nextRank = rankAt(firstNonNullValue(map, {"next_rank", "next"}));
    u.pointsToNext = parseIntOrRound(firstNonNullValue(map, {"points_to_next", "points_to_next_rank"}));
    u.progressPercent = parseDoubleOrZero(firstNonNullValue(map, {"progress_percent", "rank_progress_percent"}));
    u.profileFrameKey = decorKey(firstNonNullValue(map, {"profile_frame_key", "profile_frame"}));
    u.profileAvatarKey = decorKey(firstNonNullValue(map, {"profile_avatar_key", "profile_avatar"}));
    u.decorationsAllowed = topFlag(firstNonNullValue(map, {"can_use_profile_decor", "profile_decor_active"}));
    u.rankFrameKey = decorKey(firstNonNullValue(map, {"rank_frame_key", "rankFrameKey"}));
    u.rankFrameMonth = int(parseIntOrRound(firstNonNullValue(map, {"rank_frame_ym", "rankFrameYm"})));
    return u;
}

QString AchievementTopUser::rankTitle() const {
    if (currentRank && !currentRank->name.trimmed().isEmpty()) return currentRank->name.trimmed();
    if (!currentRank || (currentRank->level < 1 && currentRank->id < 1)) return QStringLiteral("Новичок");
    return QStringLiteral("Уровень ") + QString::number(currentRank->level >= 1 ? currentRank->level : currentRank->id);
}

QString AchievementTopUser::levelText() const {
    if (!currentRank) return QStringLiteral("—");
    if (currentRank->level >= 1) return QString::number(currentRank->level);
    if (currentRank->id > 0) return QString::number(currentRank->id);
    return QStringLiteral("—");
}

bool AchievementTopUser::hasNextRank() const { return nextRank && (nextRank->id >= 1 || !nextRank->name.isEmpty()); }

AchievementTopPage AchievementTopPage::fromJson(const Json& map) {
    AchievementTopPage page;
    const Json& items = firstNonNullValue(map, {"items", "users", "list"});
    if (items.is_array()) {
        for (const Json& element : items) {
            if (element.is_object()) page.items << AchievementTopUser::fromJson(element);
        }
    }
    const Json& focused = firstNonNullValue(map, {"focused_user", "focus_user", "me", "current_user"});
    if (focused.is_object()) page.focusedUser = AchievementTopUser::fromJson(focused);
    page.total = parseIntOrRound(firstNonNullValue(map, {"total", "total_count"}), page.items.size());
    return page;
}

QString formatPointsGrouped(qint64 value) { return formatGroupedDigits(value); }

namespace achievements_requests {

TopRequest topUsers(qint64 limit, qint64 focusUserId, bool all, qint64 accountId, const QString& accountHash) {
    TopRequest request;
    if (!all) limit = 50;
    else if (limit < 1) limit = 500;
    if (accountId > 0) focusUserId = accountId;
    request.limit = limit;
    request.scope = all ? QStringLiteral("all") : QStringLiteral("top50");
    Json& map = request.map;
    map = Json::object();
    map["method"] = "getAchievementTopUsers";
    map["scope"] = request.scope.toStdString();
    map["limit"] = std::to_string(limit);
    if (focusUserId > 0) map["focus_user_id"] = std::to_string(focusUserId);
    if (accountId > 0) {
        map["user_id"] = std::to_string(accountId);
        const QString hash = accountHash.trimmed();
        if (!hash.isEmpty()) map["user_hash"] = hash.toStdString();
    }
    return request;
}

AchievementTopPage pageOfReply(const Json& reply, const QString& scope, qint64 limit) {
    const Json* payload = &jsonValueAt(reply, "result");
    if (payload->is_null()) payload = &jsonValueAt(reply, "message");
    if (payload->is_null()) payload = &reply;
    if (payload->is_object()) {
        Json copy = *payload;
        const Json& list = firstPresentValue(copy, {"items", "users", "list"});
        if (list.is_array()) copy["items"] = normalizedUsers(list);
        for (const char* key : {"focused_user", "focus_user", "me", "current_user"}) {
            const Json& user = jsonValueAt(copy, key);
            if (user.is_object()) copy[key] = normalizedUser(user);
        }
        return AchievementTopPage::fromJson(copy);
    }
    if (payload->is_array()) {
        Json map = Json::object();
        const Json users = normalizedUsers(*payload);
        map["scope"] = scope.toStdString();
        map["limit"] = limit;
        map["total"] = users.size();
        map["items"] = users;
        return AchievementTopPage::fromJson(map);
    }
    return {};
}

}  // namespace achievements_requests

Task<AchievementTopPage> AchievementsApi::getAchievementTopUsers(qint64 limit, qint64 focusUserId, bool all) {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    const qint64 accountId = account && account->id > 0 ? account->id : 0;
    const QString hash = accountId > 0 && account->userHash ? *account->userHash : QString();
    achievements_requests::TopRequest request = achievements_requests::topUsers(limit, focusUserId, all, accountId, hash);
    const QString scope = request.scope;
    const qint64 sentLimit = request.limit;
    const Json reply = co_await ApiClient::request(std::move(request.map), ApiClient::BareFailure::ToCaller);
    if (jsonTextForm(jsonValueAt(reply, "status")) != u"success") {
        const QString message = readJsonString(jsonValueAt(reply, "message"));
        throw MessageException(!message.isEmpty() ? message : QStringLiteral("Не удалось получить топ по достижениям"));
    }
    co_return achievements_requests::pageOfReply(reply, scope, sentLimit);
}

}  // namespace quorvinel
