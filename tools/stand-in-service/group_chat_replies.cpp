#include "group_chat_replies.h"

#include "room_replies.h"

#include <algorithm>
#include <chrono>

namespace standin {
namespace {

long long chatArg(const Json& request, const char* key, long long fallback = 0) {
    const Json value = request.value(key, Json());
    try {
        if (value.is_number_integer()) return value.get<long long>();
        if (!value.is_string()) return fallback;
        const std::string text = value.get<std::string>();
        if (text.empty() || text.size() > 18) return fallback;
        size_t used = 0;
        const long long n = std::stoll(text, &used);
        return used == text.size() ? n : fallback;
    } catch (...) {
        return fallback;
    }
}

std::string chatText(const Json& request, const char* key) { return FixtureReplies::textOf(request.value(key, Json())); }

std::string trimmedChatText(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<long long> idList(const std::string& text) {
    std::vector<long long> ids;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t comma = std::min(text.find(',', pos), text.size());
        const long long id = chatArg(Json{{"id", text.substr(pos, comma - pos)}}, "id");
        if (id > 0) ids.push_back(id);
        pos = comma + 1;
    }
    return ids;
}

Json chatError(const std::string& message) { return Json{{"status", "error"}, {"message", message}}; }
Json chatSuccess(Json result) { return Json{{"status", "success"}, {"result", std::move(result)}}; }

const char* const kClubLines[] = {"Кто смотрит сегодня новую серию?", "Я, в девять вечера",
                                  "Опенинг в этом сезоне лучший", "Согласен, слушаю его весь день",
                                  "Давайте соберёмся в комнате"};

const std::set<std::string>& chatMethods() {
    static const std::set<std::string> methods{
        "getGroupChatMessages", "getGroupChatMessagesAround", "getGroupChatMessagesAfter", "getGroupChatPins",
        "sendGroupChatMessage", "editGroupChatMessage", "deleteGroupChatMessage", "pinGroupChatMessage",
        "unpinGroupChatMessage", "setGroupChatMessageReaction", "joinGroupChat", "getGroupChatInfo",
        "getGroupChatMembers", "getGroupChatAudit", "getGroupChatBlockedMembers", "removeGroupChatMemberBlock",
        "deleteGroupChat", "setGroupChatClosed", "setGroupChatAvatar", "setGroupChatTitle", "setGroupChatModerator",
        "addGroupChatMembers", "setGroupChatMessageRetention", "setGroupChatMemberBlock", "setGroupChatMemberTitle",
        "removeGroupChatMember", "reportGroupChat", "searchGroupChatMessages", "leaveGroupChat",
        "setGroupChatPushMute"};
    return methods;
}

const WatchRoomStandIn::Account* chatAccount(long long id) {
    for (const auto& a : WatchRoomStandIn::signInAccounts()) {
        if (a.id == id) return &a;
    }
    return nullptr;
}

}  // namespace

GroupChatStandIn::GroupChatStandIn() { reset(); }

long long GroupChatStandIn::now() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void GroupChatStandIn::reset() {
    messages_.clear();
    chats_.clear();
    eveningPhotos_.clear();
    recommendationsUsed_.clear();
    nextMessageId_ = 1;
    sessionCounter_ = 1;
    seededAt_ = now();
    Chat club;
    club.id = 40;
    club.title = "Клуб любителей меха";
    club.creator = 3;
    club.roles = {{3, 2}, {2, 1}, {1, 0}};
    club.readUpTo = {{1, 0}, {2, 40}, {3, 40}};
    const long long start = now() - 40 * 300;
    for (int i = 0; i < 40; ++i) {
        Message m;
        m.id = nextMessageId_++;
        m.chat = 40;
        m.user = i % 2 == 0 ? 3 : 2;
        m.text = std::string(kClubLines[i % 5]) + " (" + std::to_string(i + 1) + ")";
        m.date = start + i * 300;
        messages_.push_back(m);
    }
    // What else a chat carries: a system event, a reply, a forward, a photo
    // and a recommendation.
    Message& added = messages_[33];
    added.system = true;
    added.user = 3;
    added.forwardMsg = 1;
    added.forwardUser = 1;
    added.text = "demo2 добавил demo";
    messages_[34].replyTo = 30;
    messages_[34].text = "Отвечаю на твоё сообщение";
    Message& forward = messages_[35];
    forward.text = "Смотрите, что писали\n<<<FWD>>>\nОпенинг в этом сезоне лучший\n<<<FWD_META>>>"
                   "{\"chat_id\":40,\"msg_id\":12,\"user_id\":2}<<<END_FWD_META>>>";
    forward.forwardChat = 40;
    forward.forwardMsg = 12;
    forward.forwardUser = 2;
    messages_[36].text = "[[[PM_ATTACHMENT]]]{\"type\":\"image\",\"url\":\"/uploads/fotos/poster-1.png\","
                         "\"name\":\"кадр.png\",\"width\":640,\"height\":360}[[[/PM_ATTACHMENT]]]\nКадр из серии";
    messages_[37].text = "[[[PM_ATTACHMENT]]]{\"type\":\"anime_recommendation\",\"items\":[{\"post_id\":1001,"
                         "\"title\":\"Стальной рассвет\",\"year\":\"2023\"}]}[[[/PM_ATTACHMENT]]]\nСоветую";
    club.pins = {5};
    club.titles[2] = "Знаток меха";
    club.onlineCount = 3;
    chats_[40] = club;
    Chat evening;
    evening.id = 41;
    evening.title = "Вечерний чатик";
    evening.specialType = "evening";
    evening.sessionKey = "evening-session-1";
    evening.creator = 3;
    evening.roles = {{3, 2}, {2, 0}, {1, 0}};
    evening.onlineCount = 57;
    // The site administrator keeps order in the evening chat.
    evening.roles[4] = 0;
    evening.audit.push_back(Json{{"id", 1}, {"action", "PIN"}, {"user_id", 4}, {"actor_name", "admin"},
                                 {"target_user_id", 0}, {"target_msg_id", 0}, {"date", now() - 3 * 3600}});
    chats_[41] = evening;
    reports_.clear();
    seedListedChats();
}

const GroupChatStandIn::Chat* GroupChatStandIn::chat(long long id) const {
    const auto it = chats_.find(id);
    return it == chats_.end() || it->second.deleted ? nullptr : &it->second;
}

GroupChatStandIn::Chat* GroupChatStandIn::findChat(long long id) { return const_cast<Chat*>(chat(id)); }

std::vector<const GroupChatStandIn::Message*> GroupChatStandIn::messagesOf(long long chatId) const {
    std::vector<const Message*> out;
    for (const Message& m : messages_) {
        if (m.chat == chatId && m.deletedAt == 0) out.push_back(&m);
    }
    return out;  // ascending ids
}

GroupChatStandIn::Message* GroupChatStandIn::findMessage(long long chatId, long long id) {
    for (Message& m : messages_) {
        if (m.chat == chatId && m.id == id && m.deletedAt == 0) return &m;
    }
    return nullptr;
}

Json GroupChatStandIn::messageJson(const Message& m, long long caller) const {
    const auto* author = chatAccount(m.user);
    Json counts = Json::object();
    std::string mine;
    for (const auto& [user, key] : m.reactions) {
        counts[key] = counts.value(key, 0) + 1;
        if (user == caller) mine = key;
    }
    Json json{{"id", m.id},          {"chat_id", m.chat},     {"user_id", m.user},
              {"user_name", author ? author->name : "user" + std::to_string(m.user)},
              {"user_group", author ? author->group : 4},
              {"text", m.text},      {"date", m.date},        {"edited_at", m.editedAt},
              {"deleted_at", m.deletedAt}, {"reply_to", m.replyTo}, {"is_system", m.system ? 1 : 0},
              {"forward_from_chat_id", m.forwardChat}, {"forward_from_msg_id", m.forwardMsg},
              {"forward_from_user_id", m.forwardUser},
              {"reactions", counts}, {"my_reaction", mine},   {"client_nonce", m.nonce}};
    if (m.replyTo > 0) {
        for (const Message& q : messages_) {
            if (q.id == m.replyTo && q.deletedAt == 0) {
                const auto* quoted = chatAccount(q.user);
                json["reply"] = Json{{"id", q.id}, {"user_name", quoted ? quoted->name : ""}, {"text", q.text}};
            }
        }
    }
    return json;
}

Json GroupChatStandIn::chatJson(const Chat& c, long long caller) const {
    const std::vector<const Message*> all = messagesOf(c.id);
    const auto read = c.readUpTo.find(caller);
    long long unread = 0;
    for (const Message* m : all) {
        if (m->user != caller && (read == c.readUpTo.end() || m->id > read->second)) ++unread;
    }
    const Message* last = all.empty() ? nullptr : all.back();
    const auto role = c.roles.find(caller);
    const auto block = c.blockedUntil.find(caller);
    Json json{{"chat_id", c.id},
              {"title", c.title},
              {"avatar", c.avatar},
              {"creator_id", c.creator},
              {"members_count", (long long)c.roles.size()},
              {"message_retention_months", c.retentionMonths},
              {"is_closed", c.closed ? 1 : 0},
              {"pinned_message_id", c.pins.empty() ? 0 : *c.pins.rbegin()},
              {"pinned_msg_id", c.pins.empty() ? 0 : *c.pins.rbegin()},
              {"last_message_id", last ? last->id : 0},
              {"last_msg_id", last ? last->id : 0},
              {"online_count", c.onlineCount},
              {"last_user_id", last ? last->user : 0},
              {"last_msg_at", last ? last->date : 0},
              {"last_text", last ? last->text : ""},
              {"my_role", role == c.roles.end() ? 0 : role->second},
              {"unread", unread},
              {"my_blocked", block == c.blockedUntil.end() ? 0 : 1},
              {"my_block_is_permanent", block != c.blockedUntil.end() && block->second == 0 ? 1 : 0}};
    if (!c.specialType.empty()) {
        json["special_type"] = c.specialType;
        json["evening_session_key"] = c.sessionKey;
    }
    return json;
}

Json GroupChatStandIn::pageReply(const Chat& c, long long caller, const std::vector<const Message*>& items,
                                 bool hasMore, Json deleted) const {
    Json list = Json::array();
    for (const Message* m : items) list.push_back(messageJson(*m, caller));
    long long newest = 0;
    for (const Message* m : messagesOf(c.id)) newest = std::max(newest, m->id);
    Json result{{"items", std::move(list)}, {"has_more", hasMore ? 1 : 0}, {"next_after_id", newest},
                {"deleted_ids", std::move(deleted)}};
    if (!c.sessionKey.empty()) result["session_key"] = c.sessionKey;
    return chatSuccess(std::move(result));
}

long long GroupChatStandIn::newMessageId(long long chatId) const {
    long long id = nextMessageId_;
    for (const Message& m : messages_) {
        if (m.chat == chatId) id = std::max(id, m.id + 1);
    }
    return id;
}

long long GroupChatStandIn::postAs(long long chatId, long long user, const std::string& text) {
    Chat* c = findChat(chatId);
    if (!c || !c->roles.count(user)) return 0;
    Message m;
    m.id = newMessageId(chatId);
    nextMessageId_ = m.id + 1;
    m.chat = chatId;
    m.user = user;
    m.text = text;
    m.date = now();
    messages_.push_back(m);
    c->readUpTo[user] = m.id;
    return m.id;
}

std::optional<Json> GroupChatStandIn::replyFor(const Json& request, const QSet<QString>& switches,
                                               const QSet<QString>& chatSwitches) {
    if (!request.is_object()) return std::nullopt;
    const std::string method = chatText(request, "method");
    if (auto extra = photoOrRecommendationReply(method, request, chatArg(request, "user_id"), switches)) return extra;
    if (!chatMethods().count(method) && method != "createGroupChat") return std::nullopt;
    QSet<QString> faults = switches;
    const bool rotate = faults.remove(QStringLiteral("rotate-session"));
    if (!faults.isEmpty()) return std::nullopt;

    const long long user = chatArg(request, "user_id");
    const auto* account = chatAccount(user);
    if (!account || account->hash != chatText(request, "user_hash")) return chatError("Сессия устарела, войдите снова");
    if (method == "createGroupChat") return createChat(request, user);
    Chat* c = findChat(chatArg(request, "chat_id"));
    if (!c) return chatError("Беседа не найдена");
    if ((rotate || chatSwitches.contains(QStringLiteral("rotate-session"))) && !c->specialType.empty()) {
        c->sessionKey = "evening-session-" + std::to_string(++sessionCounter_);
    }
    if (chatSwitches.contains(QStringLiteral("closed"))) return chatError("Вечерний чат сейчас закрыт");
    if (chatSwitches.contains(QStringLiteral("no-access"))) return chatError("Нет доступа к беседе");
    pinsWithoutKey_ = chatSwitches.contains(QStringLiteral("pins-without-key"));
    if (method == "joinGroupChat") {
        if (c->closed && !c->roles.count(user)) return chatError("Беседа закрыта");
        c->roles.emplace(user, 0);
        return chatSuccess(Json{{"chat", chatJson(*c, user)}});
    }
    if (!c->roles.count(user)) return chatError("Вы не участник беседы");
    return chatMethod(method, request, user, *c);
}

Json GroupChatStandIn::chatMethod(const std::string& method, const Json& request, long long user, Chat& c) {
    const int role = c.roles[user];
    const bool staff = role >= 1;
    const long long messageId = chatArg(request, "message_id");
    const long long target = chatArg(request, "target_user_id");
    const auto audit = [&](const std::string& action, long long targetUser = -1, long long targetMsg = 0) {
        const auto* actor = chatAccount(user);
        c.audit.push_back(Json{{"id", (long long)c.audit.size() + 1}, {"action", action}, {"user_id", user},
                               {"actor_name", actor ? actor->name : ""},
                               {"target_user_id", targetUser < 0 ? target : targetUser}, {"target_msg_id", targetMsg},
                               {"date", now()}});
    };
    const bool markRead = chatText(request, "mark_read") == "1";
    const std::vector<const Message*> all = messagesOf(c.id);
    if (markRead && !all.empty()) c.readUpTo[user] = std::max(c.readUpTo[user], all.back()->id);

    if (method == "getGroupChatInfo") return chatSuccess(Json{{"chat", chatJson(c, user)}});
    if (method == "setGroupChatPushMute") {
        const std::string muted = chatText(request, "muted");
        if (muted != "1" && muted != "0") return chatError("muted: 1 или 0");
        if (muted == "1") c.pushMuted.insert(user);
        else c.pushMuted.erase(user);
        return chatSuccess(Json{{"chat_id", c.id}, {"muted", muted == "1" ? 1 : 0}});
    }
    if (method == "leaveGroupChat") {
        // The creator cannot leave his own chat; he deletes it instead.
        if (user == c.creator) return chatError("Создатель не может покинуть беседу");
        c.roles.erase(user);
        audit("MEMBER_LEAVE", user);
        return chatSuccess(Json{{"chat_id", c.id}});
    }
    if (method == "searchGroupChatMessages") {
        // Newest first, the text containing the query in any letter case.
        const QString query = QString::fromStdString(chatText(request, "query")).trimmed();
        const long long limit = std::clamp(chatArg(request, "limit", 60), 1LL, 100LL);
        Json items = Json::array();
        for (auto it = all.rbegin(); it != all.rend() && (long long)items.size() < limit; ++it) {
            if ((*it)->system || (*it)->deletedAt > 0 || query.isEmpty()) continue;
            if (!QString::fromStdString((*it)->text).contains(query, Qt::CaseInsensitive)) continue;
            items.push_back(messageJson(**it, user));
        }
        return chatSuccess(Json{{"items", std::move(items)}});
    }
    if (method == "getGroupChatMessages") {
        const long long limit = std::clamp(chatArg(request, "limit", 15), 1LL, 100LL);
        const long long before = chatArg(request, "before_id");
        std::vector<const Message*> page;
        bool hasMore = false;
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (before > 0 && (*it)->id >= before) continue;
            if ((long long)page.size() == limit) {
                hasMore = true;
                break;
            }
            page.push_back(*it);
        }
        return pageReply(c, user, page, hasMore, Json::array());
    }
    if (method == "getGroupChatMessagesAfter") {
        const long long after = chatArg(request, "after_id");
        const long long limit = std::clamp(chatArg(request, "limit", 10), 1LL, 100LL);
        std::vector<const Message*> page;
        for (const Message* m : all) {
            if (m->id > after && (long long)page.size() < limit) page.push_back(m);
        }
        std::reverse(page.begin(), page.end());
        Json deleted = Json::array();
        for (const long long id : idList(chatText(request, "known_ids"))) {
            if (std::none_of(all.begin(), all.end(), [&](const Message* m) { return m->id == id; })) deleted.push_back(id);
        }
        return pageReply(c, user, page, false, std::move(deleted));
    }
    if (method == "getGroupChatMessagesAround") {
        const auto at = std::find_if(all.begin(), all.end(), [&](const Message* m) { return m->id == messageId; });
        if (at == all.end()) return chatError("Сообщение не найдено");
        const long long index = at - all.begin();
        const long long from = std::max(0LL, index - 7);
        const long long to = std::min((long long)all.size(), from + 15);
        std::vector<const Message*> window(all.begin() + from, all.begin() + to);
        std::reverse(window.begin(), window.end());
        return pageReply(c, user, window, from > 0, Json::array());
    }
    if (method == "getGroupChatPins") {
        Json pins = Json::array();
        for (auto it = c.pins.rbegin(); it != c.pins.rend(); ++it) {
            if (const Message* m = findMessage(c.id, *it)) {
                Json pinned = messageJson(*m, user);
                pinned["msg_id"] = m->id;
                pins.push_back(std::move(pinned));
            }
        }
        Json result{{"items", std::move(pins)}};
        if (!c.sessionKey.empty() && !pinsWithoutKey_) result["session_key"] = c.sessionKey;
        return chatSuccess(std::move(result));
    }
    if (method == "sendGroupChatMessage") {
        if (c.closed && !staff) return chatError("Беседа закрыта");
        const auto block = c.blockedUntil.find(user);
        if (block != c.blockedUntil.end() && (block->second == 0 || block->second > now())) {
            return chatError("Вы заблокированы в этой беседе");
        }
        const std::string text = trimmedChatText(chatText(request, "text"));
        std::string photoError;
        const long long id = newMessageId(c.id);
        const std::string photos = photoBlock(c, request, id, photoError);
        if (!photoError.empty()) return chatError(photoError);
        if (text.empty() && photos.empty()) return chatError("Сообщение пустое");
        const std::string nonce = chatText(request, "client_nonce");
        if (!nonce.empty()) {
            for (const Message& m : messages_) {
                if (m.chat == c.id && m.user == user && m.nonce == nonce) return chatSuccess(messageJson(m, user));
            }
        }
        Message m;
        m.id = id;
        nextMessageId_ = id + 1;
        m.chat = c.id;
        m.user = user;
        m.text = photos.empty() ? text : photos + (text.empty() ? "" : "\n" + text);
        m.date = now();
        m.replyTo = chatArg(request, "reply_to");
        m.nonce = nonce;
        // A forwarded copy keeps its source beside the block in its text.
        m.forwardChat = chatArg(request, "forward_from_chat_id");
        m.forwardMsg = chatArg(request, "forward_from_msg_id");
        m.forwardUser = chatArg(request, "forward_from_user_id");
        messages_.push_back(m);
        c.readUpTo[user] = m.id;
        return chatSuccess(messageJson(messages_.back(), user));
    }
    if (method == "getGroupChatMembers") {
        // The query matches names in any letter case.
        const QString q = QString::fromStdString(chatText(request, "q")).trimmed();
        const long long start = std::max(0LL, chatArg(request, "start"));
        const long long limit = std::clamp(chatArg(request, "limit", 30), 1LL, 200LL);
        std::vector<Json> members;
        for (const auto& [id, memberRole] : c.roles) {
            Json member = memberJson(c, id);
            const QString name = QString::fromStdString(member.value("name", std::string()));
            if (!q.isEmpty() && !name.contains(q, Qt::CaseInsensitive)) continue;
            members.push_back(std::move(member));
        }
        Json items = Json::array();
        for (long long i = start; i < (long long)members.size() && i < start + limit; ++i) items.push_back(members[i]);
        const bool more = start + (long long)items.size() < (long long)members.size();
        return chatSuccess(Json{{"items", std::move(items)},
                                {"start", start},
                                {"total", (long long)members.size()},
                                {"has_more", more ? 1 : 0}});
    }
    if (method == "getGroupChatAudit") return chatSuccess(Json{{"items", c.audit}});
    if (method == "getGroupChatBlockedMembers") {
        Json items = Json::array();
        for (const auto& [id, until] : c.blockedUntil) {
            const auto* a = chatAccount(id);
            const auto by = c.blockedBy.find(id);
            const auto* blocker = by == c.blockedBy.end() ? nullptr : chatAccount(by->second);
            const auto reason = c.blockReasons.find(id);
            Json item{{"user_id", id}, {"name", a ? a->name : ""}, {"is_permanent", until == 0 ? 1 : 0},
                      {"expires_at", until == 0 ? Json() : Json(until)},
                      {"blocked_by_name", blocker ? blocker->name : ""},
                      {"reason", reason == c.blockReasons.end() ? "" : reason->second}};
            if (id >= 1 && id <= 3) item["avatar"] = "/uploads/fotos/avatar_" + std::to_string(100 + id) + ".jpg";
            items.push_back(std::move(item));
        }
        return chatSuccess(Json{{"items", std::move(items)}});
    }
    if (method == "setGroupChatMessageReaction") {
        Message* m = findMessage(c.id, messageId);
        if (!m) return chatError("Сообщение не найдено");
        const std::string key = trimmedChatText(chatText(request, "reaction"));
        if (key.empty()) m->reactions.erase(user);
        else m->reactions[user] = key;
        return chatSuccess(messageJson(*m, user));
    }
    if (method == "editGroupChatMessage" || method == "deleteGroupChatMessage") {
        Message* m = findMessage(c.id, messageId);
        if (!m) return chatError("Сообщение не найдено");
        if (m->user != user && !(staff && method == "deleteGroupChatMessage")) return chatError("Нет прав");
        if (method == "editGroupChatMessage") {
            const std::string text = trimmedChatText(chatText(request, "text"));
            if (text.empty()) return chatError("Сообщение пустое");
            m->text = text;
            m->editedAt = now();
        } else {
            m->deletedAt = now();
            c.pins.erase(m->id);
            if (m->user != user) audit("MSG_DELETE_MOD", m->user, m->id);
        }
        return chatSuccess(Json::object());
    }
    if (method == "reportGroupChat") {
        const std::string reason = trimmedChatText(chatText(request, "reason"));
        if (reason.empty()) return chatError("Укажите причину");
        Report report{c.id, user, reason, std::nullopt};
        if (request.contains("message")) report.message = chatText(request, "message");
        reports_.push_back(std::move(report));
        return chatSuccess(Json::object());
    }
    // The rest need a moderator or the creator.
    if (!staff) return chatError("Нет прав");
    if (method == "pinGroupChatMessage") {
        if (!findMessage(c.id, messageId)) return chatError("Сообщение не найдено");
        c.pins.insert(messageId);
        audit("PIN", 0, messageId);
    } else if (method == "unpinGroupChatMessage") {
        if (messageId > 0) c.pins.erase(messageId);
        else c.pins.clear();
        audit("UNPIN", 0, messageId);
    } else if (method == "setGroupChatMemberBlock") {
        if (!c.roles.count(target) || target == c.creator) return chatError("Нельзя заблокировать");
        const bool permanent = chatText(request, "is_permanent") == "1";
        const long long duration = chatArg(request, "duration_seconds");
        if (!permanent && duration <= 0) return chatError("Укажите срок");
        c.blockedUntil[target] = permanent ? 0 : now() + duration;
        c.blockedBy[target] = user;
        c.blockReasons[target] = trimmedChatText(chatText(request, "reason"));
        if (chatText(request, "delete_messages") == "1") {
            for (Message& m : messages_) {
                if (m.chat == c.id && m.user == target && m.deletedAt == 0) m.deletedAt = now();
            }
        }
        audit(permanent ? "MEMBER_BLOCK_PERM" : "MEMBER_BLOCK_TEMP");
    } else if (method == "removeGroupChatMemberBlock") {
        c.blockedUntil.erase(target);
        c.blockedBy.erase(target);
        c.blockReasons.erase(target);
        audit("MEMBER_UNBLOCK");
    } else if (method == "setGroupChatMemberTitle") {
        if (!c.roles.count(target)) return chatError("Участник не найден");
        c.titles[target] = chatText(request, "custom_title");
        audit("MEMBER_TITLE");
    } else if (method == "removeGroupChatMember") {
        if (!c.roles.count(target) || target == c.creator) return chatError("Нельзя исключить");
        c.roles.erase(target);
        audit("MEMBER_REMOVE");
    } else if (method == "addGroupChatMembers") {
        // The verdict names who already was in and who is blocked here.
        long long added = 0;
        Json already = Json::array(), blocked = Json::array();
        for (const long long id : idList(chatText(request, "user_ids"))) {
            const auto* account = chatAccount(id);
            if (!account) continue;
            if (c.blockedUntil.count(id)) blocked.push_back(account->name);
            else if (!c.roles.emplace(id, 0).second) already.push_back(account->name);
            else {
                ++added;
                audit("MEMBER_ADD", id);
            }
        }
        return chatSuccess(Json{{"added", added}, {"already_names", std::move(already)},
                                {"blocked_names", std::move(blocked)}});
    } else if (role < 2) {
        return chatError("Только создатель беседы");
    } else if (method == "setGroupChatModerator") {
        if (!c.roles.count(target) || target == c.creator) return chatError("Участник не найден");
        c.roles[target] = chatText(request, "is_moderator") == "1" ? 1 : 0;
        audit(c.roles[target] == 1 ? "MOD_ADD" : "MOD_REMOVE");
    } else if (method == "setGroupChatTitle") {
        const std::string title = trimmedChatText(chatText(request, "title"));
        if (title.empty()) return chatError("Название пустое");
        c.title = title;
        audit("CHAT_RENAME", 0);
    } else if (method == "setGroupChatAvatar") {
        std::string error;
        if (storeChatAvatar(c, request, error).empty()) {
            if (!error.empty()) return chatError(error);
            c.avatar = "uploads/chat_" + std::to_string(c.id) + ".jpg";
        }
        audit("CHAT_AVATAR", 0);
    } else if (method == "setGroupChatClosed") {
        c.closed = chatText(request, "is_closed") == "1";
        audit(c.closed ? "CHAT_CLOSE" : "CHAT_OPEN", 0);
    } else if (method == "setGroupChatMessageRetention") {
        const long long months = chatArg(request, "message_retention_months", -1);
        if (months != 0 && months != 1 && months != 3 && months != 6) return chatError("Допустимы 0, 1, 3 или 6");
        c.retentionMonths = int(months);
        long long removed = 0;
        if (months > 0) {
            const long long cutoff = now() - months * 30 * 86400;
            for (Message& m : messages_) {
                if (m.chat == c.id && m.deletedAt == 0 && m.date < cutoff) {
                    m.deletedAt = now();
                    ++removed;
                }
            }
        }
        audit("CHAT_RETENTION", 0);
        return chatSuccess(Json{{"deleted_messages", removed}});
    } else if (method == "deleteGroupChat") {
        c.deleted = true;
    }
    return chatSuccess(Json::object());
}

}  // namespace standin
