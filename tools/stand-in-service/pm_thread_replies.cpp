#include "pm_thread_replies.h"

#include "room_replies.h"

#include <QByteArray>
#include <QDir>

#include <cctype>

#include <algorithm>
#include <chrono>
#include <set>

namespace standin {
namespace {

long long pmArgNumber(const Json& request, const char* key, long long fallback) {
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

Json pmError(const std::string& message) { return Json{{"status", "error"}, {"message", message}}; }
Json pmSuccess(Json result) { return Json{{"status", "success"}, {"result", std::move(result)}}; }

const char* const kSeedLines[] = {"Привет! Ты досмотрел вчерашнюю серию?", "Да, концовка просто огонь",
                                  "Следующая выйдет в субботу", "Посмотрим вместе в комнате?",
                                  "Давай, я создам комнату в восемь"};

// The newest five messages carry one of each block a message text can hold:
// a forward from a group chat, a reply quote, a watch room invitation, an
// image and a recommendation of two titles.
std::string seededBlockText(int which) {
    switch (which) {
    case 0:
        return "Смотри, что пишут в клубе\n<<<FWD>>>\nКто смотрит сегодня новую серию?\n<<<FWD_META>>>chat_id=40;"
               "msg_id=1;user_id=3;chat_title=%D0%9A%D0%BB%D1%83%D0%B1%20%D0%BB%D1%8E%D0%B1%D0%B8%D1%82%D0%B5%D0%BB%D0%B5%D0%B9"
               "%20%D0%BC%D0%B5%D1%85%D0%B0;user_name=demo2<<<END_FWD_META>>>";
    case 1:
        return "<blockquote><b>demo:</b> Давай, я создам комнату в восемь</blockquote>\nОтлично, буду!";
    case 2: {
        const std::string invite = R"({"room_id":"702","title":"Песня ледяного моста","player_type":"voice"})";
        return "Заходи <<<WATCH_ROOM_INVITE>>>" + QByteArray::fromStdString(invite).toBase64().toStdString() +
               "<<<END_WATCH_ROOM_INVITE>>>";
    }
    case 3:
        return R"([[[PM_ATTACHMENT]]]{"type":"image","url":"/uploads/fotos/shot-1001-1.png","width":640,"height":360})"
               "[[[/PM_ATTACHMENT]]]\nКадр из первой серии";
    default:
        return R"([[[PM_ATTACHMENT]]]{"type":"anime_recommendation","items":[{"post_id":1001,"title":"Стальной алхимик"},)"
               R"({"post_id":1002,"title":"Ходячий замок"}]}[[[/PM_ATTACHMENT]]])";
    }
}

// The one file ("attachment_base64") or the files ("attachment_items_json")
// of a send, echoed as the attachment block the client reads; the files
// themselves are not kept, so their addresses lead nowhere.
std::string attachmentBlock(const Json& request, long long id) {
    Json files = Json::array();
    const std::string single = FixtureReplies::textOf(request.value("attachment_base64", Json()));
    if (!single.empty()) {
        files.push_back(Json{{"filename", FixtureReplies::textOf(request.value("attachment_filename", Json()))},
                             {"mime", FixtureReplies::textOf(request.value("attachment_mime", Json()))}});
    }
    const Json items = Json::parse(FixtureReplies::textOf(request.value("attachment_items_json", Json())), nullptr, false);
    if (items.is_array()) {
        for (const Json& item : items) {
            if (item.is_object()) files.push_back(Json{{"filename", item.value("filename", "")}, {"mime", item.value("mime", "")}});
        }
    }
    if (files.empty()) return {};
    Json out = Json::array();
    int n = 0;
    for (const Json& f : files) {
        const std::string mime = f.value("mime", "");
        std::string name = f.value("filename", "file");
        // Only the safe characters of the name reach the address.
        std::string safe;
        for (char c : name) safe += std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_';
        out.push_back(Json{{"type", mime == "application/pdf" ? "pdf" : "image"},
                           {"url", "/uploads/pm/" + std::to_string(id) + "-" + std::to_string(++n) + "-" + safe},
                           {"name", name},
                           {"mime", mime}});
    }
    const Json shown = out.size() == 1 ? out[0] : out;
    return "[[[PM_ATTACHMENT]]]" + shown.dump() + "[[[/PM_ATTACHMENT]]]";
}

// The recommended titles ("post_ids_json", 1 to 5 of the demo catalogue)
// as one recommendation card.
}  // namespace

std::string recommendationBlock(const Json& request) {
    const Json ids = Json::parse(FixtureReplies::textOf(request.value("post_ids_json", Json())), nullptr, false);
    if (!ids.is_array() || ids.empty() || ids.size() > 5) return {};
    Json items = Json::array();
    for (const Json& id : ids) {
        if (!id.is_number_integer() || id.get<long long>() < 1001 || id.get<long long>() > 1048) return {};
        items.push_back(Json{{"post_id", id.get<long long>()}, {"title", "Аниме " + std::to_string(id.get<long long>())}});
    }
    return "[[[PM_ATTACHMENT]]]" +
           Json{{"type", "anime_recommendation"}, {"name", "Совет аниме"}, {"items", std::move(items)}}.dump() +
           "[[[/PM_ATTACHMENT]]]";
}

PmThreadStandIn::PmThreadStandIn(QString fixturesFolder) {
    if (!fixturesFolder.isEmpty()) {
        const Json file =
            FixtureReplies::readJsonFile(QDir(fixturesFolder).filePath(QStringLiteral("getPmDialogs.json")));
        const Json rows = file.is_object() ? file.value("dialogs", Json::array()) : Json::array();
        if (rows.is_array()) {
            for (const Json& row : rows) {
                const long long peer = row.is_object() ? pmArgNumber(row, "peer_id", 0) : 0;
                if (peer > 0) demoDialogs_[peer] = row;
            }
        }
    }
    reset();
}

long long PmThreadStandIn::now() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void PmThreadStandIn::reset() {
    messages_.clear();
    typingUntil_.clear();
    reports_.clear();
    seededDemoDialogs_.clear();
    nextId_ = 1;
    const long long start = now() - 30 * 420;
    for (int i = 0; i < 30; ++i) {
        Message m;
        m.id = nextId_++;
        // The first five alternate and are read; the last 25 are newnick's.
        m.sender = i < 5 ? (i % 2 == 0 ? 1 : 2) : 2;
        m.recipient = m.sender == 1 ? 2 : 1;
        m.text = std::string(kSeedLines[i % 5]) + (i >= 5 ? " (" + std::to_string(i + 1) + ")" : "");
        m.date = start + i * 420;
        m.read = i < 5;
        if (i >= 25) m.text = seededBlockText(i - 25);
        messages_.push_back(std::move(m));
    }
}

std::vector<const PmThreadStandIn::Message*> PmThreadStandIn::conversation(long long user, long long peer) const {
    std::vector<const Message*> out;
    for (const Message& m : messages_) {
        const bool between = (m.sender == user && m.recipient == peer) || (m.sender == peer && m.recipient == user);
        if (between && !m.deleted && !m.hiddenFor.count(user)) out.push_back(&m);
    }
    return out;  // ascending ids
}

Json PmThreadStandIn::messageJson(const Message& m, long long caller) const {
    Json reactions = m.reactions;
    std::string mine;
    if (!m.reactionBy.empty()) {
        reactions = Json::object();
        for (const auto& [user, key] : m.reactionBy) {
            reactions[key] = reactions.value(key, 0) + 1;
            if (user == caller) mine = key;
        }
    }
    return Json{{"id", m.id},
                {"user_id", m.sender},
                {"peer_id", m.sender == caller ? m.recipient : m.sender},
                {"folder", m.sender == caller ? "sent" : "inbox"},
                {"is_mine", m.sender == caller},
                {"text", m.text},
                {"date", m.date},
                {"pm_read", m.read ? 1 : 0},
                {"reactions", std::move(reactions)},
                {"my_reaction", mine},
                {"client_nonce", m.nonce}};
}

Json PmThreadStandIn::typingJson(long long user, long long peer) const {
    const auto it = typingUntil_.find({peer, user});
    const long long until = it == typingUntil_.end() ? 0 : it->second;
    const long long t = now();
    return Json{{"is_typing", until > t ? 1 : 0}, {"user_id", peer}, {"server_time", t},
                {"expires_at", until > t ? until : 0}};
}

Json PmThreadStandIn::threadReply(long long user, long long peer, const std::vector<const Message*>& items,
                                  bool hasMore, Json deleted) const {
    Json list = Json::array();
    for (const Message* m : items) list.push_back(messageJson(*m, user));
    long long newest = 0;
    for (const Message* m : conversation(user, peer)) newest = std::max(newest, m->id);
    return pmSuccess(Json{{"items", std::move(list)},
                          {"has_more", hasMore ? 1 : 0},
                          {"next_after_id", newest},
                          {"deleted_ids", std::move(deleted)},
                          {"typing", typingJson(user, peer)}});
}

long long PmThreadStandIn::deleteOlderThan(long long a, long long b, long long cutoff) {
    long long count = 0;
    for (Message& m : messages_) {
        const bool between = (m.sender == a && m.recipient == b) || (m.sender == b && m.recipient == a);
        if (!between || m.deleted || m.date >= cutoff) continue;
        m.deleted = true;
        ++count;
    }
    return count;
}

void PmThreadStandIn::seedDemoDialog(long long user, long long peer) {
    const auto row = demoDialogs_.find(peer);
    if (row == demoDialogs_.end() || !seededDemoDialogs_.insert({user, peer}).second) return;
    Message m;
    m.id = nextId_++;
    m.sender = pmArgNumber(row->second, "last_sender_user_id", peer) == peer ? peer : user;
    m.recipient = m.sender == peer ? user : peer;
    m.text = FixtureReplies::textOf(row->second.value("last_text", Json()));
    m.date = pmArgNumber(row->second, "last_date", now());
    m.read = m.sender == user || pmArgNumber(row->second, "unread", 0) == 0;
    messages_.push_back(std::move(m));
}

void PmThreadStandIn::markRead(long long user, long long peer) {
    for (Message& m : messages_) {
        if (m.sender == peer && m.recipient == user) m.read = true;
    }
}

std::optional<Json> PmThreadStandIn::replyFor(const Json& request, const QSet<QString>& switches) {
    static const std::set<std::string> methods{"getPmThread", "getPmThreadAfter", "getPmThreadAround", "setPmTyping",
                                               "sendPm", "deletePmMessage", "setPmMessageReaction",
                                               "editPmMessage", "sendAnimeRecommendation", "reportPmUser",
                                               "searchPmMessages"};
    if (!request.is_object() || !switches.isEmpty()) return std::nullopt;
    const std::string method = FixtureReplies::textOf(request.value("method", Json()));
    if (!methods.count(method)) return std::nullopt;
    // A recommendation into a group chat is the group chats' to answer.
    if (method == "sendAnimeRecommendation" && FixtureReplies::textOf(request.value("target_type", Json())) == "chat")
        return std::nullopt;

    const long long user = pmArgNumber(request, "user_id", 0);
    const std::string hash = FixtureReplies::textOf(request.value("user_hash", Json()));
    const auto& accounts = WatchRoomStandIn::accounts();
    const auto account = std::find_if(accounts.begin(), accounts.end(),
                                      [&](const WatchRoomStandIn::Account& a) { return a.id == user; });
    if (account == accounts.end() || account->hash != hash) return pmError("Сессия устарела, войдите снова");
    const auto isAccount = [&](long long id) {
        return std::any_of(accounts.begin(), accounts.end(),
                           [&](const WatchRoomStandIn::Account& a) { return a.id == id; });
    };
    long long peer = pmArgNumber(request, "peer_id", 0);
    if (method == "sendPm") peer = pmArgNumber(request, "to_user_id", peer);
    if (method == "sendAnimeRecommendation") peer = pmArgNumber(request, "target_id", 0);
    if (!isAccount(peer)) seedDemoDialog(user, peer);
    if (method == "searchPmMessages") {
        const QString query = QString::fromStdString(FixtureReplies::textOf(request.value("query", Json()))).trimmed();
        const long long limit = std::max(1LL, pmArgNumber(request, "limit", 120));
        Json items = Json::array();
        const std::vector<const Message*> thread = conversation(user, peer);
        for (auto it = thread.rbegin(); it != thread.rend() && (long long)items.size() < limit; ++it) {
            if (query.isEmpty() || !QString::fromStdString((*it)->text).contains(query, Qt::CaseInsensitive)) continue;
            const auto sender = std::find_if(accounts.begin(), accounts.end(),
                                             [&](const WatchRoomStandIn::Account& a) { return a.id == (*it)->sender; });
            items.push_back(Json{{"id", (*it)->id},
                                 {"user_name", sender == accounts.end() ? std::string() : sender->name},
                                 {"text", (*it)->text}});
        }
        return pmSuccess(Json{{"items", std::move(items)}});
    }
    if (method == "reportPmUser") {
        static const std::set<std::string> reasons{"insult", "spam",  "fraud",    "adult",
                                                   "threats", "rules", "personal", "other"};
        const std::string reason = FixtureReplies::textOf(request.value("reason", Json()));
        if (peer < 1 || peer == user) return pmError("Некорректный пользователь");
        if (!reasons.count(reason)) return pmError("Укажите причину жалобы");
        Json report{{"user_id", user}, {"peer_id", peer}, {"reason", reason}};
        if (request.contains("message")) report["message"] = FixtureReplies::textOf(request["message"]);
        reports_.push_back(std::move(report));
        return pmSuccess(Json::object());
    }
    if (method == "deletePmMessage") {
        const long long id = pmArgNumber(request, "message_id", 0);
        const bool forAll = FixtureReplies::textOf(request.value("delete_for_all", Json())) == "1";
        for (Message& m : messages_) {
            if (m.id != id || m.deleted || (m.sender != user && m.recipient != user) || m.hiddenFor.count(user)) continue;
            if (!forAll) {
                m.hiddenFor.insert(user);
                return pmSuccess(Json::object());
            }
            if (m.sender != user) return pmError("Удалить у всех можно только своё сообщение");
            m.deleted = true;
            return pmSuccess(Json::object());
        }
        return pmError("Сообщение не найдено");
    }
    if (method == "editPmMessage") {
        const long long id = pmArgNumber(request, "message_id", 0);
        const std::string text = FixtureReplies::textOf(request.value("text", Json()));
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) return pmError("Сообщение пустое");
        for (Message& m : messages_) {
            if (m.id != id || m.deleted || m.hiddenFor.count(user)) continue;
            if (m.sender != user) return pmError("Изменить можно только своё сообщение");
            m.text = text + "<!--pm_edited-->";
            return pmSuccess(Json::object());
        }
        return pmError("Сообщение не найдено");
    }
    if (method == "sendAnimeRecommendation" && FixtureReplies::textOf(request.value("target_type", Json())) != "pm")
        return pmError("Неизвестная цель");
    if (!isAccount(peer) && !demoDialogs_.count(peer)) return pmError("Пользователь не найден");

    if (method == "setPmTyping") {
        const std::string typing = FixtureReplies::textOf(request.value("typing", Json()));
        const long long t = now();
        if (typing == "1") typingUntil_[{user, peer}] = t + 6;
        else typingUntil_.erase({user, peer});
        return pmSuccess(Json{{"server_time", t}, {"expires_at", typing == "1" ? t + 6 : 0}});
    }
    if (method == "setPmMessageReaction") {
        const long long id = pmArgNumber(request, "message_id", 0);
        std::string key = FixtureReplies::textOf(request.value("reaction", Json()));
        for (Message& m : messages_) {
            const bool between = (m.sender == user && m.recipient == peer) || (m.sender == peer && m.recipient == user);
            if (m.id != id || !between || m.deleted || m.hiddenFor.count(user)) continue;
            if (key.empty()) m.reactionBy.erase(user);
            else m.reactionBy[user] = key;
            return pmSuccess(messageJson(m, user));
        }
        return pmError("Сообщение не найдено");
    }
    if (method == "sendPm" || method == "sendAnimeRecommendation") {
        const std::string nonce = FixtureReplies::textOf(request.value("client_nonce", Json()));
        if (!nonce.empty()) {
            for (const Message& m : messages_) {
                if (m.sender == user && m.nonce == nonce) return pmSuccess(messageJson(m, user));
            }
        }
        std::string text = FixtureReplies::textOf(request.value("text", Json()));
        const auto first = text.find_first_not_of(" \t\r\n");
        text = first == std::string::npos ? std::string()
                                           : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
        const std::string block = method == "sendPm" ? attachmentBlock(request, nextId_) : recommendationBlock(request);
        if (method == "sendAnimeRecommendation" && block.empty()) return pmError("Нужно выбрать от одного до пяти аниме");
        if (text.empty() && block.empty()) return pmError("Сообщение пустое");
        if (!block.empty()) text = block + (text.empty() ? "" : "\n" + text);
        Message m;
        m.id = nextId_++;
        m.sender = user;
        m.recipient = peer;
        m.text = text;
        m.date = now();
        m.nonce = nonce;
        messages_.push_back(m);
        typingUntil_.erase({user, peer});
        return pmSuccess(messageJson(messages_.back(), user));
    }

    if (FixtureReplies::textOf(request.value("mark_read", Json())) == "1") markRead(user, peer);
    const std::vector<const Message*> all = conversation(user, peer);
    if (method == "getPmThread") {
        const long long limit = std::clamp(pmArgNumber(request, "limit", 20), 1LL, 100LL);
        const long long before = pmArgNumber(request, "before_id", 0);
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
        return threadReply(user, peer, page, hasMore, Json::array());
    }
    if (method == "getPmThreadAfter") {
        const long long after = pmArgNumber(request, "after_id", 0);
        const long long limit = std::clamp(pmArgNumber(request, "limit", 10), 1LL, 100LL);
        std::vector<const Message*> page;
        for (const Message* m : all) {
            if (m->id > after && (long long)page.size() < limit) page.push_back(m);
        }
        std::reverse(page.begin(), page.end());
        // The known ids that no longer stand: deleted, or never in this
        // conversation.
        Json deleted = Json::array();
        const std::string known = FixtureReplies::textOf(request.value("known_ids", Json()));
        size_t pos = 0;
        while (pos < known.size()) {
            const size_t comma = std::min(known.find(',', pos), known.size());
            const long long id = pmArgNumber(Json{{"id", known.substr(pos, comma - pos)}}, "id", 0);
            pos = comma + 1;
            if (id < 1) continue;
            const bool present = std::any_of(all.begin(), all.end(), [&](const Message* m) { return m->id == id; });
            if (!present) deleted.push_back(id);
        }
        return threadReply(user, peer, page, false, std::move(deleted));
    }
    // getPmThreadAround
    const long long target = pmArgNumber(request, "message_id", 0);
    const auto at = std::find_if(all.begin(), all.end(), [&](const Message* m) { return m->id == target; });
    if (at == all.end()) return pmError("Сообщение не найдено");
    const long long index = at - all.begin();
    const long long from = std::max(0LL, index - 10);
    const long long to = std::min((long long)all.size(), from + 20);
    std::vector<const Message*> window(all.begin() + from, all.begin() + to);
    return threadReply(user, peer, window, from > 0, Json::array());
}

}  // namespace standin
