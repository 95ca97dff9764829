// Group chats made in a run, their pictures, and who the members are.
#include "group_chat_replies.h"

#include "room_replies.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

namespace standin {
namespace {

std::string createArg(const Json& request, const char* key) { return FixtureReplies::textOf(request.value(key, Json())); }

Json createFailure(const std::string& message) { return Json{{"status", "error"}, {"message", message}}; }

const WatchRoomStandIn::Account* createAccount(long long id) {
    for (const auto& a : WatchRoomStandIn::signInAccounts()) {
        if (a.id == id) return &a;
    }
    return nullptr;
}

}  // namespace

std::string GroupChatStandIn::storeChatAvatar(Chat& c, const Json& request, std::string& error) {
    const std::string base64 = createArg(request, "avatar_base64");
    if (base64.empty()) return {};
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(base64));
    const QString name = QString::fromStdString(createArg(request, "avatar_filename")).toLower();
    std::string type;
    if (bytes.startsWith("\xFF\xD8\xFF") || name.endsWith(u".jpg")) type = "jpg";
    else if (bytes.startsWith("\x89PNG") || name.endsWith(u".png")) type = "png";
    else if ((bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") || name.endsWith(u".webp")) type = "webp";
    if (type.empty() || bytes.isEmpty()) {
        error = "Разрешены только JPG, JPEG, PNG и WEBP";
        return {};
    }
    c.avatarBytes = bytes.toStdString();
    c.avatarType = type;
    // A new address per upload, as the service gives.
    c.avatar = "/uploads/chats/chat_" + std::to_string(c.id) + "." + type;
    return c.avatar;
}

Json GroupChatStandIn::createChat(const Json& request, long long user) {
    const QString title = QString::fromStdString(createArg(request, "title")).simplified();
    if (title.isEmpty()) return createFailure("Введите название беседы");
    static const QRegularExpression allowed(QStringLiteral("^[0-9A-Za-zА-Яа-яЁёІіЇїЄєҐґ ]+$"));
    if (!allowed.match(title).hasMatch()) return createFailure("Название беседы может содержать только буквы, цифры и пробелы");
    const QString lower = title.toLower();
    if (lower == u"вечерний чатик" || lower == u"вечерний чат") return createFailure("Название «Вечерний чатик» зарезервировано");
    if (title.size() > 80) return createFailure("Название слишком длинное");
    long long made = 0;
    for (const auto& [id, c] : chats_) {
        if (c.created && c.creator == user && !c.deleted) ++made;
    }
    if (made + 1 >= 3) return createFailure("Лимит создания бесед исчерпан");
    Chat c;
    c.id = nextChatId_++;
    c.title = title.toStdString();
    c.creator = user;
    c.roles = {{user, 2}};
    c.created = true;
    c.onlineCount = 1;
    std::string error;
    storeChatAvatar(c, request, error);
    if (!error.empty()) return createFailure(error);
    c.audit.push_back(Json{{"id", 1}, {"action", "CHAT_CREATE"}, {"user_id", user},
                           {"actor_name", createAccount(user) ? createAccount(user)->name : ""}, {"target_user_id", 0},
                           {"target_msg_id", 0}, {"date", now()}});
    chats_[c.id] = c;
    return Json{{"status", "success"}, {"result", Json{{"chat", chatJson(chats_[c.id], user)}}}};
}

std::vector<Json> GroupChatStandIn::createdChatRows(long long user) const {
    std::vector<Json> rows;
    for (auto it = chats_.rbegin(); it != chats_.rend(); ++it) {
        const Chat& c = it->second;
        if (c.created && !c.deleted && c.roles.count(user)) rows.push_back(chatJson(c, user));
    }
    return rows;
}

void GroupChatStandIn::refreshListedRows(Json& items, long long user) const {
    if (!items.is_array()) return;
    Json kept = Json::array();
    for (Json& row : items) {
        const Chat* c = row.is_object() ? chat(std::atoll(FixtureReplies::textOf(row.value("chat_id", Json())).c_str()))
                                        : nullptr;
        if (!c) {
            kept.push_back(std::move(row));
            continue;
        }
        if (c->deleted || !c->roles.count(user)) continue;
        const Json now = chatJson(*c, user);
        row["title"] = c->title;
        if (!c->avatarBytes.empty()) row["avatar"] = c->avatar;
        for (const char* key : {"creator_id", "members_count", "my_role", "my_blocked", "my_block_is_permanent"})
            row[key] = now[key];
        if (!messagesOf(c->id).empty()) {
            for (const char* key : {"last_text", "last_user_id", "last_msg_at", "last_msg_id", "unread"}) row[key] = now[key];
        }
        kept.push_back(std::move(row));
    }
    items = std::move(kept);
}

long long GroupChatStandIn::createdCountOf(long long user) const {
    long long n = 0;
    for (const auto& [id, c] : chats_) {
        if (c.created && !c.deleted && c.creator == user) ++n;
    }
    return n;
}

std::optional<std::pair<std::string, std::string>> GroupChatStandIn::chatAvatar(const std::string& path) const {
    for (const auto& [id, c] : chats_) {
        if (!c.avatarBytes.empty() && c.avatar == path) return std::make_pair(c.avatarBytes, c.avatarType);
    }
    return std::nullopt;
}

Json GroupChatStandIn::memberJson(const Chat& c, long long id) const {
    const auto* a = createAccount(id);
    const auto role = c.roles.find(id);
    const auto title = c.titles.find(id);
    Json member{{"user_id", id},
                {"name", a ? a->name : "user" + std::to_string(id)},
                {"role", role == c.roles.end() ? 0 : role->second},
                {"user_group", a ? a->group : 4},
                {"custom_title", title == c.titles.end() ? "" : title->second}};
    // demo, newnick and demo2 wear the first three demo faces; demo is on
    // line by its flag, newnick by a recent visit (seconds), demo2 left two
    // hours ago (milliseconds), both counted from the seeding, so repeated
    // reads agree; of admin nothing is known.
    if (id >= 1 && id <= 3) member["avatar"] = "/uploads/fotos/avatar_" + std::to_string(100 + id) + ".jpg";
    if (id == 1) member["is_online"] = 1;
    else if (id == 2) member["lastdate"] = seededAt_ - 5 * 60;
    else if (id == 3) {
        member["is_online"] = 0;
        member["lastdate"] = (seededAt_ - 2 * 3600) * 1000;
    }
    // A site administrator's row names his last action here.
    if (a && a->group == 1) {
        for (auto it = c.audit.rbegin(); it != c.audit.rend(); ++it) {
            if (it->value("user_id", 0LL) != id) continue;
            member["recent_action"] = it->value("action", std::string());
            member["recent_action_at"] = it->value("date", 0LL);
            break;
        }
    }
    return member;
}

void GroupChatStandIn::seedListedChats() {
    struct Line {
        long long user;
        const char* text;
    };
    const struct {
        long long id;
        const char* title;
        const char* avatar;
        long long creator;
        std::map<long long, int> roles;
        // Oldest first; the newest is the list's last text, at its time.
        std::vector<Line> lines;
        long long lastAt;
        // The demo account has read this many of the oldest lines.
        size_t readByDemo;
    } listed[] = {
        {42, "Аниме-вечеринка", "/uploads/fotos/chat_42.jpg", 3, {{3, 2}, {1, 1}, {2, 0}},
         {{3, "Собираемся в пятницу вечером"}, {1, "Я за!"}, {3, "Комнату открою в восемь"}, {2, "Кто смотрит сегодня?"}},
         1765892800, 2},
        {43, "Обсуждаем онгоинги", "", 3, {{3, 2}, {2, 1}, {1, 0}},
         {{2, "Что посмотреть из нового сезона?"}, {3, "Новая серия вышла"}}, 1765813600, 2},
        {44, "Косплей", "", 1, {{1, 2}, {2, 0}, {3, 0}},
         {{1, "Делимся костюмами здесь"}, {2, "Фото с фестиваля"}}, 1765727200, 1},
    };
    // Ids of their own, apart from the ones the service hands out from 1.
    long long id = 1001;
    for (const auto& l : listed) {
        Chat c;
        c.id = l.id;
        c.title = l.title;
        c.avatar = l.avatar;
        c.creator = l.creator;
        c.roles = l.roles;
        c.onlineCount = 1;
        for (size_t i = 0; i < l.lines.size(); ++i) {
            Message m;
            m.id = id++;
            m.chat = l.id;
            m.user = l.lines[i].user;
            m.text = l.lines[i].text;
            m.date = l.lastAt - (long long)(l.lines.size() - 1 - i) * 600;
            messages_.push_back(m);
            if (i < l.readByDemo) c.readUpTo[1] = m.id;
            if (m.user != 1) c.readUpTo[m.user] = m.id;
        }
        chats_[c.id] = std::move(c);
    }
}

}  // namespace standin
