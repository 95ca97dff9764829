#include "core/mylist/my_list_requests.h"

#include "core/apiclient/api_client.h"
#include "core/apiclient/api_exception.h"
#include "core/apiclient/transient_request.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/users/user_account.h"
#include "core/values/json_value_readers.h"
#include "core/titles/site_post_reader.h"

#include <algorithm>

namespace quorvinel {

Json userListPageRequest(qint64 userId, const UserListPageOptions& options, const std::optional<QString>& ownHash) {
    const int limit = options.limit < 1 ? 10 : std::min(options.limit, 100);
    Json map = Json::object();
    map["method"] = "getListFromUser";
    map["user_id"] = userId;
    map["start"] = std::max(options.start, 0);
    map["limit"] = limit;
    map["sort"] = options.sort.toStdString();
    map["order"] = options.order.toStdString();
    if (options.listType && *options.listType != 0) map["list_type"] = *options.listType;
    const QString query = options.query.value_or(QString()).trimmed();
    if (!query.isEmpty()) map["query"] = query.toStdString();
    if (ownHash) map["user_hash"] = ownHash->toStdString();
    return map;
}

Task<QList<AnimeDetails>> fetchUserListPage(qint64 userId, UserListPageOptions options) {
    UserSession& session = UserSession::instance();
    std::optional<QString> hash;
    if (session.current() && session.current()->id == userId) hash = co_await session.requireUserHash(userId);
    const Json map = userListPageRequest(userId, options, hash);
    const Json reply = co_await retryTransientRequest([map] { return ApiClient::requestRest(map); });

    const QString status = readJsonString(jsonValueAt(reply, "status")).toLower();
    if (!status.isEmpty() && status != QLatin1String("success") && status != QLatin1String("ok")) {
        QString message = readJsonString(firstPresentValue(reply, {"message", "error", "result"}));
        if (message.isEmpty()) message = QStringLiteral("Не удалось загрузить список");
        throw ApiException(message, std::nullopt, QString(), QStringLiteral("getListFromUser"));
    }
    QList<AnimeDetails> titles;
    const Json& result = jsonValueAt(reply, "result");
    if (!result.is_array()) co_return titles;
    for (const Json& element : result) {
        if (!element.is_object()) throw FormatException(QStringLiteral("getListFromUser: a list element is not a map"));
        titles.append(sitePostItemToAnimeDetails(element));
    }
    co_return titles;
}

int pinnedFavoriteLimitForGroup(qint64 groupId) {
    switch (groupId) {
    case 1:
    case 15: return 15;
    case 28: return 7;
    case 29: return 9;
    case 30: return 12;
    default: return 5;
    }
}

int pinnedFavoriteLimit(const std::optional<UserAccount>& account) {
    return pinnedFavoriteLimitForGroup(account ? account->groupId.value_or(0) : 0);
}

QString pinnedFavoriteLimitText(const std::optional<UserAccount>& account) {
    return translateTextWith(QStringLiteral("Можно закрепить максимум {count} тайтлов"),
                             {{QStringLiteral("count"), pinnedFavoriteLimit(account)}});
}

}  // namespace quorvinel
