#include "conversation_replies.h"

#include <QDir>

#include <algorithm>
#include <ctime>

namespace standin {
namespace {

// A positive decimal id from a text or a number; 0 otherwise.
long long conversationId(const Json& value) {
    try {
        if (value.is_number_integer()) return std::max(0LL, value.get<long long>());
        if (!value.is_string()) return 0;
        const std::string text = value.get<std::string>();
        if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), ::isdigit)) return 0;
        return std::stoll(text);
    } catch (...) {
        return 0;
    }
}

long long conversationNumberOr(const Json& request, const char* key, long long fallback) {
    const Json value = request.value(key, Json());
    if (value.is_string() && value.get<std::string>() == "0") return 0;
    const long long n = conversationId(value);
    return n > 0 ? n : fallback;
}

Json success(Json result) { return Json{{"status", "success"}, {"result", std::move(result)}}; }

// "demo" and "demo2" first (they can be invited into rooms), then 448 made up.
Json manyFriends() {
    Json items = Json::array();
    const auto entry = [&](long long id, const std::string& name, const std::string& foto) {
        items.push_back(Json{{"user", {{"user_id", id}, {"name", name}, {"user_group", 4}, {"foto", foto}}},
                             {"created_at", 1760000000 - items.size() * 3600},
                             {"created_by", 2}});
    };
    entry(1, "demo", "");
    entry(3, "demo2", "");
    for (long long i = 1; items.size() < 450; ++i) {
        entry(5000 + i, "Друг " + std::to_string(i),
              i <= 27 ? "/uploads/fotos/avatar_" + std::to_string(100 + i) + ".jpg" : "");
    }
    return items;
}

}  // namespace

ConversationStandIn::ConversationStandIn(QString fixturesFolder) : folder_(std::move(fixturesFolder)) {}

void ConversationStandIn::loadBlocks() {
    if (blocksLoaded_) return;
    blocksLoaded_ = true;
    const Json file = FixtureReplies::readJsonFile(QDir(folder_).filePath(QStringLiteral("getPmBlockState.json")));
    const Json pairs = file.is_object() ? file.value("blocked", Json::array()) : Json::array();
    for (const Json& pair : pairs) {
        if (pair.is_array() && pair.size() == 2) blocked_.insert({conversationId(pair[0]), conversationId(pair[1])});
    }
}

std::map<std::pair<long long, long long>, long long> ConversationStandIn::blocks() {
    loadBlocks();
    std::map<std::pair<long long, long long>, long long> out;
    for (const auto& pair : blocked_) {
        const auto at = blockedAt_.find(pair);
        out[pair] = at == blockedAt_.end() ? 1760000000LL : at->second;
    }
    return out;
}

Json ConversationStandIn::blockState(long long userId, long long peerId) const {
    return success(Json{{"peer_id", peerId},
                        {"blocked_by_me", blocked_.count({userId, peerId}) ? 1 : 0},
                        {"blocked_me", blocked_.count({peerId, userId}) ? 1 : 0}});
}

Json ConversationStandIn::page(const Json& request, const char* file, const char* key) const {
    const Json fixture = FixtureReplies::readJsonFile(QDir(folder_).filePath(QString::fromLatin1(file)));
    const Json all = fixture.is_object() ? fixture.value(key, Json()) : Json();
    const Json& items = all.is_object() ? all.value("items", Json::array()) : all;
    const long long userId = conversationId(request.value("user_id", Json()));
    const long long start = conversationNumberOr(request, "start", 0);
    const long long limit = std::min(conversationNumberOr(request, "limit", 20), 200LL);
    Json rows = Json::array();
    for (long long i = start; i < (long long)items.size() && i < start + limit; ++i) {
        Json row = items[size_t(i)];
        if (cleared_.count({userId, conversationId(row.value("peer_id", Json()))})) {
            row["last_text"] = "";
            row["unread"] = 0;
        }
        rows.push_back(std::move(row));
    }
    Json result = all.is_object() ? all : Json::object();
    result["items"] = std::move(rows);
    return success(std::move(result));
}

Json ConversationStandIn::friendsPage(const Json& request) const {
    // The demo user's friends, paged by "start" and "limit"; "newnick" (2)
    // has 450, for the pickers that read every page.
    const Json fixture = FixtureReplies::readJsonFile(QDir(folder_).filePath(QStringLiteral("getFriendsList.json")));
    const Json all = fixture.is_object() ? fixture.value("result", Json::object()) : Json::object();
    const Json items = conversationId(request.value("user_id", Json())) == 2
                           ? manyFriends()
                           : (all.is_object() ? all.value("items", Json::array()) : Json::array());
    const long long start = std::max(0LL, conversationNumberOr(request, "start", 0));
    const long long limit = std::clamp(conversationNumberOr(request, "limit", 30), 1LL, 200LL);
    Json rows = Json::array();
    for (long long i = start; i < (long long)items.size() && i < start + limit; ++i) rows.push_back(items[size_t(i)]);
    return success(Json{{"items", std::move(rows)},
                        {"total", (long long)items.size()},
                        {"start", start},
                        {"limit", limit},
                        {"has_more", start + limit < (long long)items.size() ? 1 : 0}});
}

Json ConversationStandIn::friendSettings(const Json& request) {
    const long long userId = conversationId(request.value("user_id", Json()));
    auto held = friendSettings_.find(userId);
    if (held == friendSettings_.end()) {
        const Json fixture = FixtureReplies::readJsonFile(QDir(folder_).filePath(QStringLiteral("getFriendSettings.json")));
        const Json record = fixture.is_object() ? fixture.value("result", Json::object()) : Json::object();
        held = friendSettings_.emplace(userId, record.is_object() ? record : Json::object()).first;
    }
    if (FixtureReplies::textOf(request.value("method", Json())) == "setFriendSettings") {
        static const char* const keys[] = {"allow_requests", "show_in_profile", "auto_pm", "notify_push",
                                           "show_suggestions", "chat_invite_privacy", "pm_privacy",
                                           "profile_from_messages"};
        for (const char* key : keys)
            if (request.contains(key)) held->second[key] = request.at(key);
    }
    return success(held->second);
}

std::optional<Json> ConversationStandIn::replyFor(const Json& request, const QSet<QString>& switches) {
    if (!request.is_object() || !switches.isEmpty()) return std::nullopt;
    const std::string method = FixtureReplies::textOf(request.value("method", Json()));
    if (method == "getPmDialogs" || method == "getGroupChats") {
        // The counters read (limit 1, no sort) answers from the list with
        // its counters; other reads without a sort keep their fixed replies.
        const bool countersRead =
            method == "getGroupChats" && FixtureReplies::textOf(request.value("limit", Json())) == "1";
        if (!request.contains("sort_mode") && !countersRead) return std::nullopt;
        return method == "getPmDialogs" ? page(request, "getPmDialogs.json", "dialogs")
                                        : page(request, "getGroupChats.json", "chats");
    }
    if (method == "getFriendsList") return friendsPage(request);
    if (method == "getFriendSettings" || method == "setFriendSettings") return friendSettings(request);
    static const std::set<std::string> peerMethods{"clearPmDialog", "setPmUserBlock", "removePmUserBlock",
                                                   "getPmBlockState", "setPmPushMute"};
    if (!peerMethods.count(method)) return std::nullopt;
    loadBlocks();
    const long long userId = conversationId(request.value("user_id", Json()));
    const long long peerId = conversationId(request.value("peer_id", Json()));
    if (userId < 1 || peerId < 1) return Json{{"status", "error"}, {"message", "Пользователь не найден"}};
    if (method == "clearPmDialog") {
        cleared_.insert({userId, peerId});
        return success(Json{{"peer_id", peerId}});
    }
    if (method == "setPmUserBlock" && blocked_.insert({userId, peerId}).second) blockedAt_[{userId, peerId}] = time(nullptr);
    if (method == "removePmUserBlock") blocked_.erase({userId, peerId});
    if (method == "setPmPushMute") {
        const std::string muted = FixtureReplies::textOf(request.value("muted", Json()));
        if (muted != "1" && muted != "0") return Json{{"status", "error"}, {"message", "muted: 1 или 0"}};
        if (muted == "1") pushMuted_.insert({userId, peerId});
        else pushMuted_.erase({userId, peerId});
        return success(Json{{"peer_id", peerId}, {"muted", muted == "1" ? 1 : 0}});
    }
    return blockState(userId, peerId);
}

}  // namespace standin
