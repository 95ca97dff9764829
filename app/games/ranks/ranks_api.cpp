#include "games/ranks/ranks_api.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/net/site_url_normalisation.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

// The value's text as a decimal integer; a fraction or any other text is 0.
qint64 integerOf(const Json& value) {
    if (value.is_number_float() || value.is_boolean()) return 0;
    return toIntOrZero(value);
}

Task<QList<RankingRow>> fetchRows(const char* method, QString fallback) {
    Json map = Json::object();
    map["method"] = method;
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    co_return ranks_requests::rowsOfReply(reply, fallback);
}

}  // namespace

RankingRow RankingRow::fromJson(const Json& map) {
    RankingRow row;
    row.userId = integerOf(firstNonNullValue(map, {"user_id", "uid", "id"}));
    const Json& name = firstNonNullValue(map, {"name", "login", "username"});
    row.name = name.is_null() ? QStringLiteral("Без имени") : jsonTextForm(name);
    row.value = integerOf(firstNonNullValue(map, {"value", "points", "views", "rank_value"}));
    row.place = integerOf(firstNonNullValue(map, {"pos", "position", "rank", "place"}));
    const Json& avatar = firstNonNullValue(map, {"avatar", "foto", "photo"});
    row.avatar = avatar.is_null() ? QString() : normalizeMediaUrl(jsonTextForm(avatar));
    return row;
}

namespace ranks_requests {

QList<RankingRow> rowsOfReply(const Json& reply, const QString& fallback) {
    if (jsonTextForm(jsonValueAt(reply, "status")) != u"success" || !reply.is_object()) {
        const Json& message = jsonValueAt(reply, "message");
        throw MessageException(message.is_null() ? fallback : jsonTextForm(message));
    }
    const Json* payload = &jsonValueAt(reply, "result");
    if (payload->is_null()) payload = &jsonValueAt(reply, "message");
    if (payload->is_null()) payload = &reply;
    const Json* list = payload;
    if (payload->is_object()) {
        const Json& rows = firstNonNullValue(*payload, {"items", "list", "users"});
        if (!rows.is_null()) list = &rows;
    }
    QList<RankingRow> rows;
    if (!list->is_array()) return rows;
    for (const Json& element : *list) {
        if (element.is_object()) rows << RankingRow::fromJson(element);
    }
    return rows;
}

}  // namespace ranks_requests

Task<QList<RankingRow>> RanksApi::getRanksMonth() {
    return fetchRows("getRanksMonth", QStringLiteral("Не удалось получить рейтинг за месяц"));
}

Task<QList<RankingRow>> RanksApi::getRanksAllTime() {
    return fetchRows("getRanksAllTime", QStringLiteral("Не удалось получить рейтинг за всё время"));
}

}  // namespace quorvinel
