#include "user_search_replies.h"

#include "room_replies.h"

#include <QDir>

namespace standin {

std::optional<UserSearchReply> userSearchReplyFor(const Json& request, const QString& fixturesFolder) {
    if (!request.is_object() || FixtureReplies::textOf(request.value("method", Json())) != "searchUsersByLogin")
        return std::nullopt;
    const QString query = QString::fromStdString(FixtureReplies::textOf(request.value("q", Json()))).trimmed();
    const Json limitValue = request.value("limit", Json(20));
    const long long limit = limitValue.is_number_integer() ? std::max(1LL, limitValue.get<long long>()) : 20;
    Json users = Json::array();
    std::set<long long> seen;
    const auto offer = [&](const Json& user) {
        const long long id = user.value("user_id", 0LL);
        const QString name = QString::fromStdString(FixtureReplies::textOf(user.value("name", Json())));
        if (id < 1 || seen.count(id) || (long long)users.size() >= limit) return;
        if (query.isEmpty() || !name.contains(query, Qt::CaseInsensitive)) return;
        seen.insert(id);
        users.push_back(user);
    };
    for (const WatchRoomStandIn::Account& account : WatchRoomStandIn::accounts()) {
        offer(Json{{"user_id", account.id}, {"name", account.name}, {"user_group", account.group},
                   {"group_title", account.group == 1 ? "Админ" : "Пользователь"}, {"foto", ""}});
    }
    const Json friends = FixtureReplies::readJsonFile(QDir(fixturesFolder).filePath(QStringLiteral("getFriendsList.json")));
    if (friends.is_object() && friends.contains("result") && friends["result"].is_object()) {
        for (const Json& item : friends["result"].value("items", Json::array())) {
            if (item.is_object() && item.contains("user")) offer(item["user"]);
        }
    }
    if (users.empty()) return UserSearchReply{400, Json{{"status", "error"}, {"message", "Пользователь не найден"}}};
    return UserSearchReply{200, Json{{"status", "success"}, {"result", std::move(users)}}};
}

}  // namespace standin
