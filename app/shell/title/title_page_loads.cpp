#include "shell/title/title_page_loads.h"

#include "core/apiclient/api_client.h"
#include "core/apiclient/transient_request.h"
#include "core/session/user_session.h"

namespace quorvinel {

Task<void> sendAnimeMaterialView(qint64 postId) {
    if (postId < 1) co_return;
    Json map = Json::object();
    map["method"] = "recordAnimeMaterialView";
    map["post_id"] = std::to_string(postId);
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId > 0) map["user_id"] = std::to_string(userId);
    try {
        co_await ApiClient::request(std::move(map));
    } catch (...) {
        // A lost view report changes nothing the user sees.
    }
}

void recordAnimeMaterialView(qint64 postId) {
    launch([postId] { return sendAnimeMaterialView(postId); });
}

int listStatusCodeFromReply(const Json& reply) {
    if (!reply.is_object() || !reply.contains("result")) return 0;
    const Json& result = reply["result"];
    if (!result.is_object() || !result.contains("list_type")) return 0;
    const Json& type = result["list_type"];
    QString text;
    if (type.is_string()) text = QString::fromStdString(type.get<std::string>());
    else if (type.is_number_integer()) return int(type.get<qint64>());
    else text = QString::fromStdString(type.dump());
    bool ok = false;
    const int code = text.trimmed().toInt(&ok);
    return ok ? code : 0;
}

Task<int> fetchListStatusCode(qint64 postId, qint64 userId) {
    Json map = Json::object();
    map["method"] = "checkListElement";
    map["post_id"] = postId;
    map["user_id"] = userId;
    const Json reply = co_await retryTransientRequest([map] { return ApiClient::requestRest(map); });
    co_return listStatusCodeFromReply(reply);
}

}  // namespace quorvinel
