#include "core/catalog/anime_top_list.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {

Json fetchAnimeTopListRequest(const AnimeTopListRequest& request) {
    Json map = Json::object();
    map["method"] = "getAnimeTopList";
    map["list_type"] = QString::number(request.listType).toStdString();
    map["list_data"] = request.listData.toStdString();
    if (const QString title = request.title.trimmed(); !title.isEmpty()) map["title"] = title.toStdString();
    if (request.year && !request.year->trimmed().isEmpty()) map["year"] = request.year->trimmed().toStdString();
    if (request.originFilter && !request.originFilter->trimmed().isEmpty()) {
        map["origin_filter"] = request.originFilter->trimmed().toStdString();
    }
    map["page"] = QString::number(request.page).toStdString();
    map["limit"] = QString::number(request.limit).toStdString();
    return map;
}

Json readAnimeTopListReply(const Json& reply) {
    const Json& status = jsonValueAt(reply, "status");
    if (!(status.is_string() && status.get<std::string>() == "success")) {
        const QString message = readJsonString(jsonValueAt(reply, "message"));
        throw MessageException(message.isEmpty() ? translateText(QStringLiteral("Не удалось получить топ")) : message);
    }
    const Json& result = jsonValueAt(reply, "result");
    return result.is_object() ? result : reply;
}

Task<Json> fetchAnimeTopList(AnimeTopListRequest request) {
    const Json reply = co_await ApiClient::request(fetchAnimeTopListRequest(request), ApiClient::BareFailure::ToCaller);
    co_return readAnimeTopListReply(reply);
}

}  // namespace quorvinel
