#include "notification_settings_replies.h"

namespace standin {
namespace {

long long notificationIdOf(const Json& value) {
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_string()) {
        bool ok = false;
        const long long id = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok);
        return ok ? id : 0;
    }
    return 0;
}

Json notificationFailure(const char* message) { return Json{{"status", "error"}, {"message", message}}; }

}  // namespace

NotificationSettingsStandIn::NotificationSettingsStandIn() { reset(); }

void NotificationSettingsStandIn::reset() {
    accounts_.clear();
    Account demo;
    for (long long id : {1001LL, 1002LL, 1003LL}) demo.subscriptions.push_back(subscription(id));
    accounts_[1] = demo;
}

NotificationSettingsStandIn::Account& NotificationSettingsStandIn::account(long long userId) { return accounts_[userId]; }

Json NotificationSettingsStandIn::subscription(long long postId) {
    static const std::map<long long, std::pair<const char*, std::pair<const char*, const char*>>> kTitles{
        {1001, {"Ветер над равниной", {"5 серия", "4 серия"}}},
        {1002, {"Клинок рассвета", {"", "12 серия"}}},
        {1003, {"Школа тихих звёзд", {"", ""}}},
    };
    const auto known = kTitles.find(postId);
    Json entry = Json::object();
    entry["post_id"] = postId;
    entry["title"] = known != kTitles.end() ? known->second.first : ("Тайтл " + std::to_string(postId));
    entry["poster_url"] = "/uploads/fotos/title-" + std::to_string(postId) + ".png";
    entry["next_episode_label"] = known != kTitles.end() ? known->second.second.first : "";
    entry["current_episode_label"] = known != kTitles.end() ? known->second.second.second : "";
    return entry;
}

std::optional<Json> NotificationSettingsStandIn::replyFor(const Json& request, const QSet<QString>& switches) {
    if (!switches.isEmpty() || !request.is_object()) return std::nullopt;
    const std::string method = FixtureReplies::textOf(request.value("method", Json()));
    if (method != "listAnimeReleaseSubscriptions" && method != "getUserPushQuietHours" &&
        method != "setUserPushQuietHours" && method != "setAnimeReleaseSubscription")
        return std::nullopt;
    const long long userId = notificationIdOf(request.value("user_id", Json()));
    if (userId < 1 || FixtureReplies::textOf(request.value("user_hash", Json())).empty())
        return notificationFailure("Требуется авторизация");
    Account& user = account(userId);

    if (method == "listAnimeReleaseSubscriptions") {
        Json items = Json::array();
        for (const Json& entry : user.subscriptions) items.push_back(entry);
        return Json{{"status", "success"}, {"result", {{"items", items}, {"total", items.size()}}}};
    }
    if (method == "getUserPushQuietHours") {
        return Json{{"status", "success"},
                    {"result", {{"enabled", user.quietHours ? "1" : "0"}, {"start_minute", "1380"}, {"end_minute", "480"}}}};
    }
    if (method == "setUserPushQuietHours") {
        const std::string enabled = FixtureReplies::textOf(request.value("enabled", Json()));
        if (enabled != "1" && enabled != "0") return notificationFailure("enabled: 1 или 0");
        if (FixtureReplies::textOf(request.value("start_minute", Json())) != "1380" ||
            FixtureReplies::textOf(request.value("end_minute", Json())) != "480")
            return notificationFailure("Неверное окно тихих часов");
        user.quietHours = enabled == "1";
        return Json{{"status", "success"},
                    {"result", {{"enabled", user.quietHours ? 1 : 0}, {"start_minute", 1380}, {"end_minute", 480}}}};
    }
    // setAnimeReleaseSubscription
    const long long postId = notificationIdOf(request.value("post_id", Json()));
    const std::string enabled = FixtureReplies::textOf(request.value("enabled", Json()));
    if (postId < 1) return notificationFailure("post_id обязателен");
    if (enabled != "1" && enabled != "0") return notificationFailure("enabled должен быть 1 или 0");
    auto& list = user.subscriptions;
    const auto held = std::find_if(list.begin(), list.end(), [postId](const Json& e) { return notificationIdOf(e.value("post_id", Json())) == postId; });
    if (enabled == "0") {
        if (held != list.end()) list.erase(held);
        return Json{{"status", "success"}, {"result", {{"subscribed", "0"}}}};
    }
    if (held == list.end()) list.push_back(subscription(postId));
    return Json{{"status", "success"}, {"result", {{"subscribed", 1}, {"last_episode_label", ""}}}};
}

}  // namespace standin
