#include "core/lists/anime_list_status.h"

#include "core/apiclient/api_client.h"
#include "core/apiclient/transient_request.h"
#include "core/session/user_session.h"

namespace quorvinel {

Task<void> setAnimeListStatus(int listType, qint64 animeId, qint64 userId) {
    const QString hash = co_await UserSession::instance().requireUserHash(userId);
    Json map = Json::object();
    map["method"] = "setListElement";
    map["post_id"] = animeId;
    map["user_id"] = userId;
    map["user_hash"] = hash.toStdString();
    map["list_type"] = listType;
    co_await retryTransientRequest([map]() -> Task<Json> { return ApiClient::requestRest(map); });
}

}  // namespace quorvinel
