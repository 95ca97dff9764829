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

}  // namespace standin
