#include "core/profile/user_profile_fetch.h"

#include "core/apiclient/api_client.h"
#include "core/auth/user_api.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {

Task<UserProfile> fetchUserProfileById(qint64 userId) {
    Json request = Json::object();
    request["method"] = "getUsersListById";
    request["user_id"] = std::to_string(userId);
    if (const auto& viewer = UserSession::instance().current()) {
        const QString hash = currentHashFor(viewer->id);
        if (!hash.isEmpty()) {
            request["viewer_user_id"] = std::to_string(viewer->id);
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
