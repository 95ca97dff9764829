#include "pm_peer_settings_replies.h"

#include "conversation_replies.h"
#include "pm_thread_replies.h"
#include "room_replies.h"

#include <QDir>

#include <algorithm>
#include <cctype>
#include <vector>

namespace standin {
namespace {

long long peerSettingsId(const Json& request, const char* key) {
    const std::string text = FixtureReplies::textOf(request.value(key, Json()));
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), ::isdigit)) return 0;
    return std::stoll(text);
}

Json peerSettingsFailure(const std::string& message) { return Json{{"status", "error"}, {"message", message}}; }
Json peerSettingsSuccess(Json result) { return Json{{"status", "success"}, {"result", std::move(result)}}; }

std::pair<long long, long long> peerSettingsPair(long long a, long long b) { return {std::min(a, b), std::max(a, b)}; }

}  // namespace

PmPeerSettingsStandIn::PmPeerSettingsStandIn(QString fixturesFolder, ConversationStandIn& conversations,
                                             PmThreadStandIn& threads)
    : folder_(std::move(fixturesFolder)), conversations_(conversations), threads_(threads) {}

Json PmPeerSettingsStandIn::blockedUsers(long long userId) {
    // Names and pictures of the accounts, else of the demo dialogs list.
    const Json dialogsFile = FixtureReplies::readJsonFile(QDir(folder_).filePath(QStringLiteral("getPmDialogs.json")));
    const Json dialogs = dialogsFile.is_object() ? dialogsFile.value("dialogs", Json()) : Json();
    const Json rows = dialogs.is_object() ? dialogs.value("items", Json::array()) : dialogs;
    std::vector<std::pair<long long, Json>> found;
    for (const auto& [pair, at] : conversations_.blocks()) {
        if (pair.first != userId) continue;
        const long long peer = pair.second;
        Json item{{"user_id", peer}, {"name", ""}, {"avatar", ""}, {"user_group", 4}, {"created_at", at}};
        for (const auto& account : WatchRoomStandIn::accounts()) {
            if (account.id == peer) item["name"] = account.name;
        }
        if (rows.is_array()) {
            for (const Json& row : rows) {
                if (!row.is_object() || row.value("peer_id", Json()) != Json(peer)) continue;
                if (item["name"] == "") item["name"] = row.value("peer_name", "");
                item["avatar"] = row.value("peer_avatar", "");
                item["user_group"] = row.value("peer_group_id", 4);
            }
        }
        found.emplace_back(at, std::move(item));
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    Json items = Json::array();
    for (auto& entry : found) items.push_back(std::move(entry.second));
    return peerSettingsSuccess(Json{{"items", std::move(items)}});
}

std::optional<Json> PmPeerSettingsStandIn::replyFor(const Json& request, const QSet<QString>& switches) {
    if (!request.is_object() || !switches.isEmpty()) return std::nullopt;
    const std::string method = FixtureReplies::textOf(request.value("method", Json()));
    const bool pmRecommendation = method == "sendAnimeRecommendation" &&
                                  FixtureReplies::textOf(request.value("target_type", Json())) == "pm";
    if (method != "getPmMessageRetention" && method != "setPmMessageRetention" && method != "getPmBlockedUsers" &&
        method != "sendPm" && !pmRecommendation)
        return std::nullopt;
    const long long user = peerSettingsId(request, "user_id");
    const std::string hash = FixtureReplies::textOf(request.value("user_hash", Json()));
    const auto& accounts = WatchRoomStandIn::accounts();
    const bool signedIn = std::any_of(accounts.begin(), accounts.end(), [&](const WatchRoomStandIn::Account& a) {
        return a.id == user && a.hash == hash;
    });
    // The threads answer a stale session of a send themselves.
    if (!signedIn) return method == "sendPm" || pmRecommendation ? std::nullopt
                                                                 : std::optional<Json>(peerSettingsFailure("Сессия устарела, войдите снова"));
    if (method == "getPmBlockedUsers") return blockedUsers(user);
    if (method == "sendPm" || pmRecommendation) {
        const long long peer = peerSettingsId(request, method == "sendPm" ? "to_user_id" : "target_id");
        const auto blocks = conversations_.blocks();
        if (blocks.count({user, peer})) return peerSettingsFailure("Вы заблокировали этого пользователя");
        if (blocks.count({peer, user})) return peerSettingsFailure("Пользователь ограничил вам отправку сообщений");
        return std::nullopt;
    }
    const long long peer = peerSettingsId(request, "peer_id");
    if (peer < 1 || peer == user) return peerSettingsFailure("Пользователь не найден");
    if (method == "getPmMessageRetention") {
        const auto held = retention_.find(peerSettingsPair(user, peer));
        return peerSettingsSuccess(Json{{"peer_id", peer},
                            {"message_retention_months", held == retention_.end() ? 0 : held->second}});
    }
    const std::string text = FixtureReplies::textOf(request.value("message_retention_months", Json()));
    if (text != "0" && text != "1" && text != "3" && text != "6") return peerSettingsFailure("Допустимы 0, 1, 3 или 6");
    const long long months = std::stoll(text);
    retention_[peerSettingsPair(user, peer)] = months;
    const long long deleted =
        months > 0 ? threads_.deleteOlderThan(user, peer, threads_.nowSeconds() - months * 30 * 86400) : 0;
    return peerSettingsSuccess(Json{{"peer_id", peer}, {"message_retention_months", months}, {"deleted_messages", deleted}});
}

}  // namespace standin
