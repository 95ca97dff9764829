#include "room_replies.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace standin {
namespace {

constexpr double kLongestPosition = 86400;  // a day, in seconds
constexpr qint64 kLongestMessage = 1000;     // characters

const std::set<std::string>& roomMethods() {
    static const std::set<std::string> methods = {
        "getWatchRooms",    "createWatchRoom",      "joinWatchRoom",         "leaveWatchRoom",
        "getWatchRoomState", "controlWatchRoom",    "moderateWatchRoom",     "inviteWatchRoom",
        "sendWatchRoomMessage", "getWatchRoomVoiceOptions", "reportWatchRoomAdHold",
    };
    return methods;
}

Json roomError(const std::string& message) { return Json{{"status", "error"}, {"message", message}}; }

// Request values arrive as text ("12.500", "1") or, from hand-made requests,
// as JSON numbers and booleans.
std::string roomArgText(const Json& request, const char* key) {
    if (!request.is_object() || !request.contains(key)) return {};
    std::string text = FixtureReplies::textOf(request[key]);
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<qint64> roomArgInt(const Json& request, const char* key) {
    const std::string text = roomArgText(request, key);
    if (text.empty()) return std::nullopt;
    try {
        size_t used = 0;
        const long long value = std::stoll(text, &used, 10);
        if (used == text.size()) return value;
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<double> roomArgReal(const Json& request, const char* key) {
    const std::string text = roomArgText(request, key);
    if (text.empty()) return std::nullopt;
    try {
        size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size() && std::isfinite(value)) return value;
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<bool> roomArgFlag(const Json& request, const char* key) {
    const std::string text = roomArgText(request, key);
    if (text == "1" || text == "true") return true;
    if (text == "0" || text == "false") return false;
    return std::nullopt;
}

std::vector<qint64> roomArgIds(const Json& request, const char* key) {
    if (!request.is_object() || !request.contains(key)) return {};
    const Json& raw = request[key];
    const Json list = raw.is_string() ? Json::parse(raw.get<std::string>(), nullptr, false) : raw;
    std::vector<qint64> ids;
    if (!list.is_array()) return ids;
    for (const Json& entry : list) {
        const Json one{{"id", entry}};
        if (const auto id = roomArgInt(one, "id"); id && *id > 0 && std::find(ids.begin(), ids.end(), *id) == ids.end()) {
            ids.push_back(*id);
        }
    }
    return ids;
}

double roundedToMillis(double value) { return std::round(value * 1000) / 1000; }

const WatchRoomStandIn::Account* accountWithId(qint64 id) {
    for (const auto& account : WatchRoomStandIn::accounts()) {
        if (account.id == id) return &account;
    }
    return nullptr;
}

const WatchRoomStandIn::Account* roomOnlyMemberWithId(qint64 id) {
    for (const auto& member : WatchRoomStandIn::roomOnlyMembers()) {
        if (member.id == id) return &member;
    }
    return nullptr;
}

std::string nameOf(qint64 userId) {
    const auto* account = accountWithId(userId);
    if (!account) account = roomOnlyMemberWithId(userId);
    return account ? account->name : "user" + std::to_string(userId);
}

}  // namespace

WatchRoomStandIn::WatchRoomStandIn(QString fixturesFolder) : folder_(std::move(fixturesFolder)) { reset(); }

const std::vector<WatchRoomStandIn::Account>& WatchRoomStandIn::accounts() {
    static const std::vector<Account> known = {
        {1, "stand-in-session-1", "demo", 4},
        {2, "stand-in-session-2", "newnick", 4},
        {3, "stand-in-session-3", "demo2", 4},
    };
    return known;
}

Json WatchRoomStandIn::decorationsOf(qint64 userId) {
    if (userId != 2) return Json::object();
    return Json{{"profile_frame", "frame_2"}, {"profile_avatar", "avatar_neko"}, {"profile_decor_active", "1"}};
}

const std::vector<WatchRoomStandIn::Account>& WatchRoomStandIn::roomOnlyMembers() {
    // No session hash: nobody can call as them.
    static const std::vector<Account> known = {
        {201, "", "Алиса", 4},
        {202, "", "Вадим", 4},
    };
    return known;
}

const std::vector<WatchRoomStandIn::Account>& WatchRoomStandIn::signInAccounts() {
    static const std::vector<Account> known = [] {
        std::vector<Account> all = accounts();
        all.push_back({4, "stand-in-session-4", "admin", 1});
        return all;
    }();
    return known;
}

bool WatchRoomStandIn::isRoomMethod(const std::string& method) { return roomMethods().count(method) > 0; }

void WatchRoomStandIn::setClock(Clock clock) { clock_ = std::move(clock); }

qint64 WatchRoomStandIn::now() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void WatchRoomStandIn::reset() {
    rooms_.clear();
    scripted_.clear();
    nextRoomId_ = 1001;
    nextMessageId_ = 1;
    QFile file(QDir(folder_).filePath(QStringLiteral("watch_rooms/rooms.json")));
    if (!file.open(QIODevice::ReadOnly)) return;
    const Json fixture = Json::parse(file.readAll().toStdString(), nullptr, false);
    if (!fixture.is_object() || !fixture.contains("rooms") || !fixture["rooms"].is_array()) return;
    publicOverlapFrom_ = roomArgInt(fixture, "public_page_overlap_from").value_or(0);
    const qint64 at = now();
    for (const Json& seed : fixture["rooms"]) {
        if (!seed.is_object()) continue;
        Room room;
        room.id = roomArgText(seed, "room_id");
        room.creatorId = roomArgInt(seed, "creator_id").value_or(0);
        if (room.id.empty() || !accountWithId(room.creatorId)) continue;
        room.postId = roomArgInt(seed, "post_id").value_or(0);
        room.animeTitle = roomArgText(seed, "anime_title");
        room.title = roomArgText(seed, "room_title");
        room.poster = roomArgText(seed, "poster");
        room.playerType = roomArgText(seed, "player_type") == "voice" ? "voice" : "internal";
        room.visibility = roomArgText(seed, "visibility") == "private" ? "private" : "public";
        applyPlayback(room, seed);
        room.createdAtMs = room.updatedAtMs = at;
        room.leaderId = room.creatorId;
        room.members.push_back({room.creatorId});
        for (const qint64 id : roomArgIds(seed, "members")) {
            if (id != room.creatorId && (accountWithId(id) || roomOnlyMemberWithId(id))) room.members.push_back({id});
        }
        for (const qint64 id : roomArgIds(seed, "invited")) room.invited.insert(id);
        rooms_.push_back(room);
        if (seed.contains("messages") && seed["messages"].is_array()) {
            for (const Json& message : seed["messages"]) {
                say(rooms_.back(), roomArgInt(message, "user_id").value_or(0), roomArgText(message, "text"),
                    roomArgFlag(message, "is_system").value_or(false));
            }
        }
    }
}

void WatchRoomStandIn::scheduleClose(const std::string& roomId, qint64 atMs) { scripted_.push_back({roomId, 0, atMs}); }

void WatchRoomStandIn::scheduleKick(const std::string& roomId, qint64 userId, qint64 atMs) {
    scripted_.push_back({roomId, userId, atMs});
}

void WatchRoomStandIn::applyScriptedChanges() {
    const qint64 at = now();
    for (auto it = scripted_.begin(); it != scripted_.end();) {
        Room* room = it->atMs <= at ? findRoom(it->roomId) : nullptr;
        if (!room) {
            ++it;
            continue;
        }
        if (it->userId == 0) {
            room->closedAtMs = at;
            say(*room, 0, "Комната закрыта", true);
        } else {
            const qint64 userId = it->userId;
            const auto member = std::find_if(room->members.begin(), room->members.end(),
                                             [&](const Member& m) { return m.userId == userId; });
            if (member != room->members.end()) room->members.erase(member);
            room->kicked.insert(userId);
            room->invited.erase(userId);
            say(*room, 0, nameOf(userId) + " удалён из комнаты", true);
        }
        touch(*room);
        it = scripted_.erase(it);
    }
}

std::optional<Json> WatchRoomStandIn::replyFor(const Json& request, const QSet<QString>& switches) {
    const std::string method = roomArgText(request, "method");
    if (!isRoomMethod(method)) return std::nullopt;
    applyScriptedChanges();
    for (const char* failure : {"error", "error-silent", "non-json", "auth-rejected", "no-rest"}) {
        if (switches.contains(QLatin1String(failure))) return std::nullopt;
    }
    const auto userId = roomArgInt(request, "user_id");
    // Every account that can sign in is served (the administrator sees the
    // rooms and is a member of none); the room-only members call as nobody.
    const auto& known = signInAccounts();
    const auto signedIn = std::find_if(known.begin(), known.end(), [&](const Account& a) { return userId && a.id == *userId; });
    const Account* user = signedIn != known.end() ? &*signedIn : nullptr;
    provisionalVoiceOptions_ = switches.contains(QStringLiteral("provisional"));
    Json reply = user && roomArgText(request, "user_hash") == user->hash
                     ? answer(method, request, *user, switches.contains(QStringLiteral("room-list")))
                     : roomError("Ошибка сессии: войдите в профиль заново");
    if (switches.contains(QStringLiteral("ok")) && reply.value("status", "") == "success") reply["status"] = "ok";
    if (switches.contains(QStringLiteral("wrong-result")) && reply.contains("result")) reply["result"] = "unexpected text";
    return reply;
}

Json WatchRoomStandIn::answer(const std::string& method, const Json& request, const Account& user, bool roomAsList) {
    if (method == "getWatchRooms") return listRooms(request, user);
    if (method == "createWatchRoom") return createRoom(request, user, roomAsList);
    Room* room = findRoom(roomArgText(request, "room_id"));
    if (!room) return roomError("Комната не найдена");
    if (method == "joinWatchRoom") return joinRoom(*room, user, roomAsList);
    if (method == "leaveWatchRoom") return leaveRoom(*room, user);
    const bool member = std::any_of(room->members.begin(), room->members.end(),
                                    [&](const Member& m) { return m.userId == user.id; });
    if (!member && room->kicked.count(user.id)) return roomError("Нет доступа к комнате: вас удалили");
    if (!member) return roomError("Вы не участник этой комнаты");
    if (method == "getWatchRoomState") {
        const qint64 limit = std::clamp<qint64>(roomArgInt(request, "message_limit").value_or(80), 1, 200);
        return success(snapshot(*room, user.id, roomArgInt(request, "after_msg_id").value_or(0), limit, roomAsList));
    }
    if (method == "getWatchRoomVoiceOptions") return voiceOptions(*room, request, user);
    if (room->closedAtMs) return roomError("Комната закрыта");
    if (method == "controlWatchRoom") return controlRoom(*room, request, user, roomAsList);
    if (method == "moderateWatchRoom") return moderateRoom(*room, request, user, roomAsList);
    if (method == "inviteWatchRoom") return inviteToRoom(*room, request, user);
    if (method == "sendWatchRoomMessage") return sendMessage(*room, request, user);
    return adHold(*room, request, user, roomAsList);
}

Json WatchRoomStandIn::listRooms(const Json& request, const Account& user) {
    const std::string scope = roomArgText(request, "scope");
    const qint64 postId = roomArgInt(request, "post_id").value_or(0);
    std::vector<const Room*> shown;
    for (const Room& room : rooms_) {
        if (room.closedAtMs || !mayView(room, user.id)) continue;
        const bool involved = room.creatorId == user.id || room.invited.count(user.id) ||
                              std::any_of(room.members.begin(), room.members.end(),
                                          [&](const Member& m) { return m.userId == user.id; });
        if (scope == "post" ? room.postId != postId
            : scope == "mine" ? !involved
                              : room.visibility != "public") {
            continue;
        }
        shown.push_back(&room);
    }
    // Newest first.
    std::reverse(shown.begin(), shown.end());
    qint64 start = std::max<qint64>(0, roomArgInt(request, "start").value_or(0));
    // A later public page starts one room early, as after a room was added
    // between two pages: the client must drop the repeat.
    if (scope == "public" && publicOverlapFrom_ > 0 && start >= publicOverlapFrom_) --start;
    const qint64 limit = std::clamp<qint64>(roomArgInt(request, "limit").value_or(20), 1, 50);
    Json items = Json::array();
    for (qint64 i = start; i < qint64(shown.size()) && i < start + limit; ++i) items.push_back(roomJson(*shown[i], user.id));
    return success(Json{{"items", items}, {"has_more", start + limit < qint64(shown.size())}});
}

Json WatchRoomStandIn::createRoom(const Json& request, const Account& user, bool roomAsList) {
    const qint64 postId = roomArgInt(request, "post_id").value_or(0);
    if (postId <= 0) return roomError("Не выбран тайтл для комнаты");
    const std::string playerType = roomArgText(request, "player_type") == "voice" ? "voice" : "internal";
    for (Room& room : rooms_) {
        if (!room.closedAtMs && room.creatorId == user.id && room.postId == postId && room.playerType == playerType) {
            Json result = snapshot(room, user.id, 0, 80, roomAsList);
            result["reused"] = true;
            return success(result);
        }
    }
    Room room;
    room.id = std::to_string(nextRoomId_++);
    room.postId = postId;
    room.animeTitle = roomArgText(request, "anime_title");
    room.title = roomArgText(request, "room_title");
    if (room.title.empty()) room.title = room.animeTitle;
    room.poster = roomArgText(request, "poster");
    room.creatorId = room.leaderId = user.id;
    room.playerType = playerType;
    room.visibility = roomArgText(request, "visibility") == "private" ? "private" : "public";
    applyPlayback(room, request);
    if (room.sourceUrl.empty()) room.sourceUrl = playerType == "voice" ? room.kodikUrl : room.episodeUrl;
    if (room.sourceUrl.empty()) return roomError("Не указан источник видео");
    room.lastAction = "create";
    room.createdAtMs = room.updatedAtMs = now();
    room.members.push_back({user.id});
    Json invited = Json::array(), skipped = Json::array();
    for (const qint64 id : roomArgIds(request, "invite_user_ids")) {
        if (id != user.id && accountWithId(id)) {
            room.invited.insert(id);
            invited.push_back(id);
        } else {
            skipped.push_back(id);
        }
    }
    rooms_.push_back(room);
    say(rooms_.back(), 0, "Комната создана", true);
    Json result = snapshot(rooms_.back(), user.id, 0, 80, roomAsList);
    result["reused"] = false;
    result["invited_user_ids"] = invited;
    result["skipped"] = skipped;
    return success(result);
}

Json WatchRoomStandIn::joinRoom(Room& room, const Account& user, bool roomAsList) {
    if (room.closedAtMs) return roomError("Комната закрыта");
    if (room.kicked.count(user.id)) return roomError("Вас удалили из этой комнаты");
    if (!mayView(room, user.id)) return roomError("Комната доступна только по приглашению");
    const bool member = std::any_of(room.members.begin(), room.members.end(),
                                    [&](const Member& m) { return m.userId == user.id; });
    if (!member) {
        room.members.push_back({user.id});
        say(room, 0, user.name + " присоединился к комнате", true);
        touch(room);
    }
    return success(snapshot(room, user.id, 0, 80, roomAsList));
}

Json WatchRoomStandIn::leaveRoom(Room& room, const Account& user) {
    const auto it = std::find_if(room.members.begin(), room.members.end(),
                                 [&](const Member& m) { return m.userId == user.id; });
    if (it != room.members.end() && !room.closedAtMs) {
        room.members.erase(it);
        say(room, 0, user.name + " вышел из комнаты", true);
        if (room.members.empty()) {
            // Nobody is left to watch: the room ends.
            settle(room);
            room.playing = false;
            room.closedAtMs = now();
        } else if (room.leaderId == user.id) {
            room.leaderId = room.members.front().userId;
        }
        touch(room);
    }
    return success(Json{{"left", true}, {"room_id", room.id}});
}

Json WatchRoomStandIn::controlRoom(Room& room, const Json& request, const Account& user, bool roomAsList) {
    static const std::set<std::string> actions = {"play", "pause", "seek", "speed", "voice", "quality", "autonext",
                                                  "state", "heartbeat", "close", "episode", "next_episode"};
    const std::string action = roomArgText(request, "action");
    if (!actions.count(action)) return roomError("Неизвестное действие комнаты");
    if (room.leaderId != user.id) return roomError("Управлять комнатой может только ведущий");
    settle(room);
    applyPlayback(room, request);
    const std::optional<bool> playing = roomArgFlag(request, "is_playing");
    if (action == "play") room.playing = playing.value_or(true);
    if (action == "pause") room.playing = playing.value_or(false);
    if ((action == "episode" || action == "next_episode") && !roomArgReal(request, "position")) room.position = 0;
    if (action == "close") {
        room.playing = false;
        room.closedAtMs = now();
        say(room, 0, "Комната закрыта", true);
    }
    touch(room, action);
    return success(snapshot(room, user.id, 0, 80, roomAsList));
}

Json WatchRoomStandIn::moderateRoom(Room& room, const Json& request, const Account& user, bool roomAsList) {
    static const std::set<std::string> actions = {"mute", "unmute", "kick", "mod", "unmod", "transfer"};
    const std::string action = roomArgText(request, "action");
    if (!actions.count(action)) return roomError("Неизвестное действие с участником");
    const qint64 targetId = roomArgInt(request, "target_user_id").value_or(0);
    const auto target = std::find_if(room.members.begin(), room.members.end(),
                                     [&](const Member& m) { return m.userId == targetId; });
    if (target == room.members.end()) return roomError("Участник не найден в комнате");
    if (targetId == user.id) return roomError("Это действие нельзя применить к себе");
    const bool leads = room.leaderId == user.id;
    const bool moderates = std::any_of(room.members.begin(), room.members.end(),
                                       [&](const Member& m) { return m.userId == user.id && m.moderator; });
    const bool leaderOnly = action == "mod" || action == "unmod" || action == "transfer";
    if (!leads && (leaderOnly || !moderates || target->moderator || targetId == room.leaderId)) {
        return roomError("Недостаточно прав");
    }
    if (action == "mute" || action == "unmute") target->muted = action == "mute";
    if (action == "mod" || action == "unmod") target->moderator = action == "mod";
    if (action == "transfer") {
        room.leaderId = targetId;
        say(room, 0, "Ведущий теперь " + nameOf(targetId), true);
    }
    if (action == "kick") {
        room.members.erase(target);
        room.kicked.insert(targetId);
        room.invited.erase(targetId);
        say(room, 0, nameOf(targetId) + " удалён из комнаты", true);
    }
    touch(room);
    return success(snapshot(room, user.id, 0, 80, roomAsList));
}

Json WatchRoomStandIn::inviteToRoom(Room& room, const Json& request, const Account& user) {
    Json invited = Json::array(), skipped = Json::array();
    for (const qint64 id : roomArgIds(request, "invite_user_ids")) {
        const bool member = std::any_of(room.members.begin(), room.members.end(),
                                        [&](const Member& m) { return m.userId == id; });
        if (id != user.id && !member && accountWithId(id)) {
            room.invited.insert(id);
            room.kicked.erase(id);
            invited.push_back(id);
        } else {
            skipped.push_back(id);
        }
    }
    return success(Json{{"invited_user_ids", invited}, {"skipped", skipped}});
}

Json WatchRoomStandIn::sendMessage(Room& room, const Json& request, const Account& user) {
    const auto member = std::find_if(room.members.begin(), room.members.end(),
                                     [&](const Member& m) { return m.userId == user.id; });
    if (member->muted) return roomError("Вы не можете писать в чат этой комнаты");
    const std::string text = roomArgText(request, "text");
    if (text.empty()) return roomError("Сообщение пустое");
    if (QString::fromStdString(text).size() > kLongestMessage) return roomError("Сообщение слишком длинное");
    say(room, user.id, text, false);
    return success(Json{{"message", messageJson(room, room.messages.back())}});
}

Json WatchRoomStandIn::voiceOptions(const Room& room, const Json& request, const Account& user) {
    const qint64 episode = std::max<qint64>(0, roomArgInt(request, "episode_index").value_or(room.episodeIndex)) + 1;
    const std::string base = "http://player.kodik-standin.localhost:{stand_in_player_port}/seria/" + std::to_string(episode) +
                             "/demo-" + std::to_string(episode);
    const std::string current = room.voiceTranslationId.empty() ? "610" : room.voiceTranslationId;
    Json items = Json::array();
    const std::string asked = std::to_string(user.id) + "|" + room.id + "|" + std::to_string(episode);
    const bool first = voiceOptionsAsked_.insert(asked).second && roomArgText(request, "force_refresh") != "1";
    if (provisionalVoiceOptions_ || first) {
        // Right after an episode change: the room's own track, to be completed later.
        items.push_back({{"translation_id", current}, {"translation_title", "Kodik"}, {"episode", episode},
                         {"source_url", base + "/720p"}, {"is_current", true}, {"is_provisional", true}});
        return success(Json{{"items", items}});
    }
    items.push_back({{"translation_id", "610"}, {"translation_title", "Студия Стенд"}, {"translation_type", "voice"},
                     {"episode", episode}, {"episode_count", 14}, {"source_url", base + "/720p"},
                     {"quality_label", "720p"}, {"is_current", current == "610"}});
    items.push_back({{"translation_id", "611"}, {"translation_title", "Субтитры Стенд"},
                     {"translation_type", "subtitles"}, {"episode", episode}, {"episode_count", 14},
                     {"source_url", base + "s/720p"}, {"quality_label", "720p"}, {"is_current", current == "611"}});
    return success(Json{{"items", items}});
}

Json WatchRoomStandIn::adHold(Room& room, const Json& request, const Account& user, bool roomAsList) {
    if (room.leaderId != user.id) return roomError("Рекламную паузу сообщает только ведущий");
    const std::optional<bool> hold = roomArgFlag(request, "hold");
    if (!hold) return roomError("Не указано состояние рекламной паузы");
    settle(room);
    applyPlayback(room, request);
    room.adHold = *hold;
    if (*hold) {
        room.adHoldResumePlaying = roomArgFlag(request, "resume_playing").value_or(room.playing);
        room.playing = false;
    } else {
        room.playing = roomArgFlag(request, "resume_playing").value_or(room.adHoldResumePlaying);
    }
    touch(room, *hold ? "ad_hold" : "ad_release");
    return success(snapshot(room, user.id, 0, 80, roomAsList));
}

WatchRoomStandIn::Room* WatchRoomStandIn::findRoom(const std::string& id) {
    for (Room& room : rooms_) {
        if (!id.empty() && room.id == id) return &room;
    }
    return nullptr;
}

void WatchRoomStandIn::settle(Room& room) const {
    const qint64 at = now();
    if (room.playing && at > room.updatedAtMs) room.position += double(at - room.updatedAtMs) / 1000 * room.speed;
    const double end = room.duration > 0 ? std::min(room.duration, kLongestPosition) : kLongestPosition;
    room.position = std::clamp(room.position, 0.0, end);
    room.updatedAtMs = std::max(room.updatedAtMs, at);
}

void WatchRoomStandIn::touch(Room& room, const std::string& action) {
    settle(room);
    ++room.version;
    if (!action.empty()) room.lastAction = action;
}

void WatchRoomStandIn::applyPlayback(Room& room, const Json& request) const {
    if (const auto value = roomArgReal(request, "duration")) room.duration = std::clamp(*value, 0.0, kLongestPosition);
    if (const auto value = roomArgReal(request, "position")) room.position = std::clamp(*value, 0.0, kLongestPosition);
    if (const auto value = roomArgReal(request, "speed")) room.speed = std::clamp(*value, 0.25, 3.0);
    if (const auto value = roomArgFlag(request, "is_playing")) room.playing = *value;
    if (const std::string type = roomArgText(request, "player_type"); !type.empty()) {
        room.playerType = type == "voice" ? "voice" : "internal";
    }
    if (const auto value = roomArgInt(request, "episode_index"); value && *value >= 0) room.episodeIndex = *value;
    const std::pair<const char*, std::string Room::*> texts[] = {
        {"episode_title", &Room::episodeTitle},
        {"episode_url", &Room::episodeUrl},
        {"kodik_url", &Room::kodikUrl},
        {"source_url", &Room::sourceUrl},
        {"quality_label", &Room::qualityLabel},
        {"quality_url", &Room::qualityUrl},
        {"voice_translation_id", &Room::voiceTranslationId},
        {"voice_translation_title", &Room::voiceTranslationTitle},
    };
    for (const auto& [key, field] : texts) {
        if (std::string text = roomArgText(request, key); !text.empty()) room.*field = std::move(text);
    }
    if (const auto value = roomArgFlag(request, "auto_next_enabled")) room.autoNextEnabled = *value;
}

void WatchRoomStandIn::say(Room& room, qint64 userId, std::string text, bool system) {
    room.messages.push_back({nextMessageId_++, system ? 0 : userId, std::move(text), now(), system});
}

bool WatchRoomStandIn::mayView(const Room& room, qint64 userId) const {
    if (room.kicked.count(userId)) return false;
    if (room.visibility == "public" || room.creatorId == userId || room.invited.count(userId)) return true;
    return std::any_of(room.members.begin(), room.members.end(), [&](const Member& m) { return m.userId == userId; });
}

Json WatchRoomStandIn::roomJson(const Room& room, qint64 viewerId) const {
    const auto self = std::find_if(room.members.begin(), room.members.end(),
                                   [&](const Member& m) { return m.userId == viewerId; });
    const bool member = self != room.members.end();
    const bool leads = room.leaderId == viewerId;
    Json members = Json::array();
    for (const Member& m : room.members) members.push_back(memberJson(room, m, viewerId));
    return Json{
        {"room_id", room.id},
        {"post_id", room.postId},
        {"title", room.title},
        {"anime_title", room.animeTitle},
        {"poster", room.poster},
        {"creator_id", room.creatorId},
        {"creator_name", nameOf(room.creatorId)},
        {"creator_avatar", ""},
        {"player_type", room.playerType},
        {"visibility", room.visibility},
        {"episode_index", room.episodeIndex},
        {"episode_title", room.episodeTitle},
        {"episode_url", room.episodeUrl},
        {"kodik_url", room.kodikUrl},
        {"source_url", room.sourceUrl},
        {"quality_label", room.qualityLabel},
        {"quality_url", room.qualityUrl},
        {"voice_translation_id", room.voiceTranslationId},
        {"voice_translation_title", room.voiceTranslationTitle},
        {"auto_next_enabled", room.autoNextEnabled ? 1 : 0},
        {"last_action", room.lastAction},
        {"position", roundedToMillis(room.position)},
        {"duration", roundedToMillis(room.duration)},
        {"speed", roundedToMillis(room.speed)},
        {"is_playing", room.playing ? 1 : 0},
        {"version", room.version},
        {"updated_at_ms", room.updatedAtMs},
        {"updated_at", room.updatedAtMs / 1000},
        {"closed_at", room.closedAtMs ? Json(*room.closedAtMs / 1000) : Json()},
        {"leader_id", room.leaderId},
        {"ad_hold", room.adHold ? 1 : 0},
        {"members_count", room.members.size()},
        {"members", members},
        {"is_owner", room.creatorId == viewerId},
        {"can_control", leads && !room.closedAtMs},
        {"can_moderate", leads || (member && self->moderator)},
        {"can_chat", member && !self->muted && !room.closedAtMs},
    };
}

Json WatchRoomStandIn::memberJson(const Room& room, const Member& member, qint64 viewerId) const {
    const Account* account = accountWithId(member.userId);
    if (!account) account = roomOnlyMemberWithId(member.userId);
    Json json{
        {"user_id", member.userId},
        {"name", nameOf(member.userId)},
        // The room-only members wear two of the stand-in's pictures (avatar_121, avatar_122).
        {"avatar", account && account->hash.empty() ? "/uploads/fotos/avatar_" + std::to_string(member.userId - 80) + ".jpg"
                                                    : ""},
        {"user_group", account ? account->group : 4},
        {"is_leader", room.leaderId == member.userId},
        {"is_moderator", member.moderator},
        {"chat_muted", member.muted},
        {"can_write_chat", !member.muted},
        {"is_self", member.userId == viewerId},
    };
    json.update(decorationsOf(member.userId));
    return json;
}

Json WatchRoomStandIn::messageJson(const Room& room, const Message& message) const {
    const auto author = std::find_if(room.members.begin(), room.members.end(),
                                     [&](const Member& m) { return m.userId == message.userId; });
    const Account* account = accountWithId(message.userId);
    Json json{
        {"id", message.id},
        {"room_id", room.id},
        {"user_id", message.userId},
        {"user_name", message.system ? std::string() : nameOf(message.userId)},
        {"user_group", account ? account->group : 0},
        {"text", message.text},
        {"created_at", message.createdAtMs / 1000},
        {"is_system", message.system},
        {"is_leader", !message.system && room.leaderId == message.userId},
        {"is_moderator", author != room.members.end() && author->moderator},
    };
    if (!message.system) json.update(decorationsOf(message.userId));
    return json;
}

Json WatchRoomStandIn::snapshot(const Room& room, qint64 viewerId, qint64 afterMessageId, qint64 messageLimit,
                                bool roomAsList) const {
    std::vector<const Message*> newer;
    for (const Message& message : room.messages) {
        if (message.id > afterMessageId) newer.push_back(&message);
    }
    // The newest ones when there are more than asked for, oldest first.
    const size_t skip = newer.size() > size_t(messageLimit) ? newer.size() - size_t(messageLimit) : 0;
    Json messages = Json::array();
    for (size_t i = skip; i < newer.size(); ++i) messages.push_back(messageJson(room, *newer[i]));
    Json shown = roomJson(room, viewerId);
    return Json{{"room", roomAsList ? Json::array({shown}) : shown}, {"messages", messages}};
}

Json WatchRoomStandIn::success(Json result) const {
    const qint64 at = now();
    result["server_time_ms"] = at;
    result["server_time"] = at / 1000;
    return Json{{"status", "success"}, {"result", std::move(result)}};
}

}  // namespace standin
