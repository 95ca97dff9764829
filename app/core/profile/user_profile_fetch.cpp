#include "core/profile/user_profile_fetch.h"

#include "core/apiclient/api_client.h"
#include "core/auth/user_api.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {

Task<UserProfile> fetchUserProfileById(qint64 userId, QString profileContext) {
    Json request = Json::object();
    request["method"] = "getUsersListById";
    request["user_id"] = userId;
    const QString context = profileContext.trimmed();
    if (!context.isEmpty()) request["profile_context"] = context.toStdString();
    if (const auto& viewer = UserSession::instance().current(); viewer && viewer->id > 0) {
        QString hash = viewer->userHash.value_or(QString()).trimmed();
        if (hash.isEmpty()) {
            try {
                hash = co_await UserSession::instance().requireUserHash(viewer->id);
            } catch (...) {
                hash.clear();
            }
        }
        if (!hash.isEmpty()) {
            request["viewer_user_id"] = viewer->id;
            request["viewer_user_hash"] = hash.toStdString();
        }
    }
    const Json reply = co_await ApiClient::requestRest(std::move(request));
    std::optional<Json> user = userMapFromResult(jsonValueAt(reply, "result"));
    if (!user) throw MessageException(UserApi::kUserNotFound);
    normalizeUserJson(*user);
    co_return UserProfile::fromJson(*user);
}

}  // namespace quorvinel
