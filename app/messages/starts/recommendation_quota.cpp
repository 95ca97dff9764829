#include "messages/starts/recommendation_quota.h"

#include "core/errors.h"
#include "core/messages/message_body.h"
#include "core/values/server_dates.h"

#include <algorithm>

namespace quorvinel {
namespace {

const Json* firstPresent(const Json& map, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (map.contains(key) && !map[key].is_null()) return &map[key];
    }
    return nullptr;
}

qint64 intAt(const Json& map, std::initializer_list<const char*> keys) {
    const Json* value = firstPresent(map, keys);
    return value ? parseIntLoose(*value) : 0;
}

QString textOf(const Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_null()) return {};
    return QString::fromStdString(value.dump());
}

}  // namespace

std::optional<QDateTime> readQuotaDate(const Json& value) {
    if (value.is_null()) return std::nullopt;
    const QString text = textOf(value).trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool integer = false;
    const qint64 seconds = text.toLongLong(&integer);
    if (integer || value.is_number_integer()) {
        if (seconds < 1) return std::nullopt;
        return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
    }
    const std::optional<QDateTime> parsed = parseIso8601DateTime(text);
    if (!parsed) return std::nullopt;
    return parsed->toLocalTime();
}

AnimeRecommendationQuota readAnimeRecommendationQuota(const Json& reply) {
    const QString status = reply.is_object() && reply.contains("status") ? textOf(reply["status"]).trimmed().toLower()
                                                                         : QString();
    if (status != u"success" && status != u"ok") {
        QString message;
        if (reply.is_object()) {
            if (const Json* m = firstPresent(reply, {"message", "error"})) message = textOf(*m);
        }
        if (message.trimmed().isEmpty()) message = QStringLiteral("Не удалось получить лимит рекомендаций");
        throw MessageException(message);
    }
    static const Json none;
    const Json& result = reply.is_object() && reply.contains("result") ? reply["result"] : none;
    if (!result.is_object()) throw FormatException(QStringLiteral("Сервер вернул некорректный лимит рекомендаций"));
    const Json& map = result.contains("quota") && result["quota"].is_object() ? result["quota"] : result;

    AnimeRecommendationQuota quota;
    quota.limit = intAt(map, {"limit", "weekly_limit"});
    if (firstPresent(map, {"remaining", "remaining_this_week"})) {
        quota.remaining = intAt(map, {"remaining", "remaining_this_week"});
    } else {
        quota.remaining = quota.limit - intAt(map, {"used", "used_this_week"});
    }
    quota.remaining = std::max<qint64>(0, quota.remaining);
    if (const Json* v = firstPresent(map, {"week_start", "week_starts_at"})) quota.weekStart = readQuotaDate(*v);
    if (const Json* v = firstPresent(map, {"resets_at", "week_ends_at"})) quota.resetAt = readQuotaDate(*v);
    const qint64 maxItems = map.contains("max_items") ? parseIntLoose(map["max_items"]) : 0;
    quota.maxItems = maxItems >= 1 ? int(std::min<qint64>(maxItems, 1000)) : 5;
    return quota;
}

}  // namespace quorvinel
