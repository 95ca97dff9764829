// Photos sent into group chats (the evening chat's kept in memory for an
// hour and fetched by "getEveningChatMedia"), the weekly recommendation
// quota and the two recommendation sends into a chat.

#include "group_chat_replies.h"

#include "pm_thread_replies.h"
#include "room_replies.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <cctype>

namespace standin {
namespace {

constexpr long long kStandInEveningPhotoSeconds = 3600;
constexpr size_t kStandInEveningPhotoBytes = 3'145'728;
constexpr int kStandInWeeklyRecommendations = 3;

long long photoNumberArg(const Json& request, const char* key) {
    const std::string text = FixtureReplies::textOf(request.value(key, Json()));
    if (text.empty() || text.size() > 18) return 0;
    try {
        size_t used = 0;
        const long long n = std::stoll(text, &used);
        return used == text.size() ? n : 0;
    } catch (...) {
        return 0;
    }
}

std::string photoTextArg(const Json& request, const char* key) { return FixtureReplies::textOf(request.value(key, Json())); }

Json photoFailure(const std::string& message) { return Json{{"status", "error"}, {"message", message}}; }
Json photoSuccess(Json result) { return Json{{"status", "success"}, {"result", std::move(result)}}; }

std::string photoHexOf(const std::string& seed, int digits) {
    return QCryptographicHash::hash(QByteArray::fromStdString(seed), QCryptographicHash::Sha256)
        .toHex()
        .left(digits)
        .toStdString();
}

bool photoSignedIn(const Json& request, long long user) {
    for (const auto& a : WatchRoomStandIn::accounts()) {
        if (a.id == user) return a.hash == photoTextArg(request, "user_hash");
    }
    return false;
}

}  // namespace

std::string GroupChatStandIn::photoBlock(const Chat& c, const Json& request, long long messageId, std::string& error) {
    const std::string raw = photoTextArg(request, "attachment_items_json");
    if (raw.empty()) return {};
    const Json items = Json::parse(raw, nullptr, false);
    if (!items.is_array() || items.empty() || items.size() > 3) {
        error = "Можно отправить от одного до трёх фото";
        return {};
    }
    const bool evening = c.specialType == "evening";
    const std::string mediaSession = photoHexOf(c.sessionKey, 24);
    Json out = Json::array();
    int n = 0;
    for (const Json& item : items) {
        const std::string mime = item.is_object() ? item.value("mime", "") : "";
        const std::string name = item.is_object() ? item.value("filename", "image.png") : "";
        const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(item.is_object() ? item.value("base64", "") : ""));
        if (mime.rfind("image/", 0) != 0 || bytes.isEmpty()) {
            error = "Разрешены только PNG, JPG, JPEG и WEBP";
            return {};
        }
        ++n;
        if (!evening) {
            std::string safe;
            for (char ch : name) safe += std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' ? ch : '_';
            out.push_back(Json{{"type", "image"},
                               {"url", "/uploads/chat/" + std::to_string(messageId) + "-" + std::to_string(n) + "-" + safe},
                               {"name", name},
                               {"mime", mime},
                               {"size", bytes.size()}});
            continue;
        }
        if (size_t(bytes.size()) > kStandInEveningPhotoBytes) {
            error = "Фото для «Вечернего чатика» должно быть не больше 6 МБ";
            return {};
        }
        const std::string mediaId = photoHexOf(c.sessionKey + ":" + std::to_string(messageId) + ":" + std::to_string(n), 32);
        const long long expires = now() + kStandInEveningPhotoSeconds;
        eveningPhotos_[mediaId] = EveningPhoto{c.id, mediaSession, mime, bytes.toStdString(), expires};
        out.push_back(Json{{"type", "image"},
                           {"url", "quorvinel-evening-media://" + mediaSession + "/" + mediaId},
                           {"name", name},
                           {"mime", mime},
                           {"size", bytes.size()},
                           {"storage", "redis_evening"},
                           {"media_id", mediaId},
                           {"chat_id", c.id},
                           {"session_key", mediaSession},
                           {"expires_at", expires}});
    }
    const Json shown = out.size() == 1 ? out[0] : out;
    return "[[[PM_ATTACHMENT]]]" + shown.dump() + "[[[/PM_ATTACHMENT]]]";
}

std::optional<Json> GroupChatStandIn::photoOrRecommendationReply(const std::string& method, const Json& request,
                                                                 long long user, const QSet<QString>& switches) {
    const bool chatRecommendation =
        (method == "sendAnimeRecommendation" && photoTextArg(request, "target_type") == "chat") ||
        method == "sendEveningAnimeRecommendation";
    if (method != "getEveningChatMedia" && method != "getAnimeRecommendationQuota" && !chatRecommendation) {
        return std::nullopt;
    }
    if (!photoSignedIn(request, user)) return photoFailure("Сессия устарела, войдите снова");
    if (method == "getAnimeRecommendationQuota") {
        const int used = recommendationsUsed_[user];
        return photoSuccess(Json{{"quota", Json{{"limit", kStandInWeeklyRecommendations},
                                           {"used", used},
                                           {"remaining", std::max(0, kStandInWeeklyRecommendations - used)},
                                           // "three-titles": a quota that caps a recommendation below 5.
                                           {"max_items", switches.contains(QStringLiteral("three-titles")) ? 3 : 5},
                                           {"resets_at", now() + 7 * 24 * 3600}}}});
    }
    const long long chatId = photoNumberArg(request, method == "sendAnimeRecommendation" ? "target_id" : "chat_id");
    Chat* c = findChat(chatId);
    if (!c) return photoFailure("Беседа не найдена");
    if (!c->roles.count(user)) return photoFailure("Вы не участник беседы");

    if (method == "getEveningChatMedia") {
        if (switches.contains(QStringLiteral("gone"))) return photoFailure("Фото удалено");
        const auto it = eveningPhotos_.find(photoTextArg(request, "media_id"));
        if (it == eveningPhotos_.end() || it->second.chat != c->id ||
            it->second.sessionKey != photoTextArg(request, "session_key")) {
            return photoFailure("Фото не найдено");
        }
        if (it->second.expiresAt <= now()) return photoFailure("Срок хранения фото истек");
        const EveningPhoto& p = it->second;
        const long long size = (long long)p.bytes.size() + (switches.contains(QStringLiteral("bad-size")) ? 1 : 0);
        return photoSuccess(Json{{"media_id", it->first},
                            {"mime", switches.contains(QStringLiteral("bad-mime")) ? "text/plain" : p.mime},
                            {"size", size},
                            {"base64", QByteArray::fromStdString(p.bytes).toBase64().toStdString()},
                            {"expires_at", p.expiresAt},
                            {"name", "photo"}});
    }

    // A recommendation: the evening chat has its own method and no weekly limit.
    const bool evening = method == "sendEveningAnimeRecommendation";
    if (evening != (c->specialType == "evening")) return photoFailure("Неверный способ отправки рекомендации");
    if (!evening && recommendationsUsed_[user] >= kStandInWeeklyRecommendations) {
        return photoFailure("Лимит рекомендаций на этой неделе исчерпан");
    }
    const std::string block = recommendationBlock(request);
    if (block.empty()) return photoFailure("Нужно выбрать от одного до пяти аниме");
    const std::string nonce = photoTextArg(request, "client_nonce");
    for (const Message& m : messages_) {
        if (!nonce.empty() && m.chat == c->id && m.user == user && m.nonce == nonce) return photoSuccess(messageJson(m, user));
    }
    if (!evening) ++recommendationsUsed_[user];
    Message m;
    m.id = newMessageId(c->id);
    nextMessageId_ = m.id + 1;
    m.chat = c->id;
    m.user = user;
    m.text = block;
    m.date = now();
    m.replyTo = photoNumberArg(request, "reply_to");
    m.nonce = nonce;
    messages_.push_back(m);
    c->readUpTo[user] = m.id;
    Json result = messageJson(messages_.back(), user);
    result["message_id"] = m.id;
    return photoSuccess(std::move(result));
}

}  // namespace standin
