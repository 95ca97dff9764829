#include "notice_replies.h"

#include <algorithm>

namespace standin {
namespace {

long long idOf(const Json& value) {
    try {
        if (value.is_number_integer()) return value.get<long long>();
        if (value.is_string()) return std::stoll(value.get<std::string>());
    } catch (...) {
    }
    return 0;
}

std::string accountOf(const Json& request) { return FixtureReplies::textOf(request.value("user_id", Json())); }

// A notice's payload is a map or the JSON text of one.
Json payloadOf(const Json& notice) {
    const Json payload = notice.value("payload", Json());
    if (payload.is_string()) {
        Json parsed = Json::parse(payload.get<std::string>(), nullptr, false);
        return parsed.is_discarded() ? Json() : parsed;
    }
    return payload;
}

Json* resultItems(Json& reply) {
    if (!reply.is_object() || !reply.contains("result") || !reply["result"].is_object()) return nullptr;
    Json& items = reply["result"]["items"];
    return items.is_array() ? &items : nullptr;
}

// One administrator's notice of each kind of material beyond titles and news,
// each pointing into the demo: a user post, a profile, a group chat, the feed.
Json noticeTargetItems() {
    return Json::array({
        {{"id", 61}, {"type", "admin_info"}, {"title", "Пост недели"}, {"body", "Загляните в пост с кадрами."},
         {"payload", {{"material_type", "user_post"}, {"material_id", 502}}}},
        {{"id", 62}, {"type", "admin_info"}, {"title", "Новый участник"}, {"body", "Познакомьтесь с newnick."},
         {"payload", {{"material_type", "profile"}, {"material_id", 2}}}},
        {{"id", 63}, {"type", "admin_info"}, {"title", "Беседа ждёт"}, {"body", "В клубе обсуждают новый сезон."},
         {"payload", {{"material_type", "chat"}, {"material_id", 40}, {"chat_title", "Клуб любителей меха"}}}},
        {{"id", 64}, {"type", "admin_info"}, {"title", "Лента друзей"}, {"body", "Друзья написали новые посты."},
         {"payload", {{"material_type", "feed"}}}},
    });
}

}  // namespace

std::optional<Json> noticeReplyFor(const Json& request, const QSet<QString>& switches) {
    if (!request.is_object()) return std::nullopt;
    if (request.value("method", Json()) == "getAppNotifications") {
        if (!switches.contains(QStringLiteral("notice_targets"))) return std::nullopt;
        return Json{{"status", "success"}, {"result", {{"items", noticeTargetItems()}}}};
    }
    if (request.value("method", Json()) != "markAppNotificationRead") return std::nullopt;
    for (const QString& name : switches) {
        if (name != QStringLiteral("partial")) return std::nullopt;
    }
    Json ids = Json::array();
    if (const long long first = idOf(request.value("notice_id", Json())); first > 0) ids.push_back(first);
    const Json& text = request.contains("notice_ids") ? request["notice_ids"] : Json();
    const Json listed = text.is_string() ? Json::parse(text.get<std::string>(), nullptr, false) : Json();
    if (listed.is_array()) {
        for (const Json& value : listed) {
            const long long id = idOf(value);
            if (id > 0 && std::find(ids.begin(), ids.end(), Json(id)) == ids.end()) ids.push_back(id);
        }
    }
    if (switches.contains(QStringLiteral("partial")) && ids.size() > 1) ids.erase(ids.begin() + 1, ids.end());
    return Json{{"status", "success"}, {"result", {{"notice_ids", ids}, {"marked", ids.size()}}}};
}

std::optional<Json> NoticeStandIn::replyFor(const Json& request, const QSet<QString>& switches) {
    std::optional<Json> reply = noticeReplyFor(request, switches);
    if (!reply || request.value("method", Json()) != "markAppNotificationRead") return reply;
    const std::string account = accountOf(request);
    const Json& result = reply->value("result", Json());
    const Json& ids = result.is_object() ? result.value("notice_ids", Json()) : Json();
    if (ids.is_array()) {
        for (const Json& id : ids) read_.insert({account, idOf(id)});
    }
    return reply;
}

void NoticeStandIn::noteAnswered(const Json& request, const Json& reply) {
    if (!request.is_object() || !reply.is_object() || reply.value("status", Json()) != "success") return;
    const std::string method = FixtureReplies::textOf(request.value("method", Json()));
    if (method != "acceptFriendRequest" && method != "rejectFriendRequest" && method != "cancelFriendRequest") return;
    const std::string account = accountOf(request);
    if (const long long id = idOf(request.value("request_id", Json())); id > 0) answeredRequests_.insert({account, id});
    if (const long long peer = idOf(request.value("peer_id", Json())); peer > 0) {
        peerStatus_[{account, peer}] = method == "acceptFriendRequest" ? "friends" : "none";
    }
}

void NoticeStandIn::applyTo(const Json& request, Json& reply) const {
    if (!request.is_object()) return;
    const std::string method = FixtureReplies::textOf(request.value("method", Json()));
    const std::string account = accountOf(request);
    auto answered = [&](long long requestId, long long peer) {
        return answeredRequests_.count({account, requestId}) > 0 || peerStatus_.count({account, peer}) > 0;
    };
    if (method == "getAppNotifications") {
        Json* items = resultItems(reply);
        if (!items) return;
        const bool unreadOnly = FixtureReplies::textOf(request.value("unread_only", Json())) == "1";
        items->erase(std::remove_if(items->begin(), items->end(),
                                    [&](const Json& notice) {
                                        if (!notice.is_object()) return false;
                                        if (unreadOnly && read_.count({account, idOf(notice.value("id", Json()))}))
                                            return true;
                                        const Json payload = payloadOf(notice);
                                        return notice.value("type", Json()) == "friend_request" && payload.is_object() &&
                                               answered(idOf(payload.value("request_id", Json())),
                                                        idOf(payload.value("peer_id", Json())));
                                    }),
                     items->end());
    } else if (method == "getFriendRequests") {
        Json* items = resultItems(reply);
        if (!items) return;
        Json& result = reply["result"];
        for (auto it = items->begin(); it != items->end();) {
            const Json user = it->value("user", Json());
            if (!answered(idOf(it->value("id", Json())), user.is_object() ? idOf(user.value("user_id", Json())) : 0)) {
                ++it;
                continue;
            }
            const char* side = it->value("direction", Json()) == "outgoing" ? "outgoing_total" : "incoming_total";
            if (result.contains(side)) result[side] = std::max(0LL, idOf(result[side]) - 1);
            if (result.contains("total")) result["total"] = std::max(0LL, idOf(result["total"]) - 1);
            it = items->erase(it);
        }
    } else if (method == "getFriendState") {
        const auto known = peerStatus_.find({account, idOf(request.value("peer_id", Json()))});
        if (known == peerStatus_.end() || !reply.is_object() || !reply["result"].is_object()) return;
        Json& result = reply["result"];
        const bool friends = known->second == "friends";
        result["status"] = known->second;
        result["is_friend"] = friends;
        result["can_send_request"] = !friends;
        result["incoming_request_id"] = 0;
        result["outgoing_request_id"] = 0;
    }
}

}  // namespace standin
