#include "core/profile/profile_api.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/json.h"
#include "core/session/user_session.h"
#include "core/users/user_profile.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {

Task<void> ProfileApi::setUserProfileVisibility(QString userHash, qint64 userId, QString value) {
    QString hash = userHash.trimmed();
    if (hash.isEmpty()) hash = co_await UserSession::instance().requireUserHash(userId);

    Json request = Json::object();
    request["method"] = "setUserProfileVisibility";
    request["user_id"] = userId;
    request["user_hash"] = toJson(hash);
    request["profile_visibility"] = toJson(normalizeProfileVisibility(QStringView(value)));
    const Json reply = co_await ApiClient::requestRest(std::move(request));

    const Json& status = jsonValueAt(reply, "status");
    if (status.is_string() && jsonToQString(status) == QLatin1String("success")) co_return;
    QString message = readJsonString(jsonValueAt(reply, "message"));
    if (message.isEmpty()) message = readJsonString(jsonValueAt(reply, "data"));
    throw MessageException(message.isEmpty() ? kFailed : message);
}

}  // namespace quorvinel
