#include "core/notices/notice_readers.h"

#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"

#include <initializer_list>
#include <string_view>

namespace quorvinel {
namespace {

using Keys = std::initializer_list<std::string_view>;

const Keys kPayloadLikeKeys = {"payload", "data", "data_json", "custom_data", "extra", "extras"};
const Keys kKindKeys = {"material_type", "target_type", "route", "target_route", "screen",
                        "action", "open_type", "entity_type", "kind"};

std::optional<Json> decodeObject(const QString& text) {
    Json decoded = Json::parse(text.toStdString(), nullptr, false);
    if (decoded.is_discarded() || !decoded.is_object()) return std::nullopt;
    return decoded;
}

// The text value of a key: trimmed, missing when empty, "0" or "null".
std::optional<QString> textValue(const Json& map, std::string_view key) {
    const Json& value = jsonValueAt(map, key);
    if (value.is_null()) return std::nullopt;
    const QString text = jsonTextForm(value).trimmed();
    if (text.isEmpty() || text == u"0" || text.compare(u"null", Qt::CaseInsensitive) == 0) return std::nullopt;
    return text;
}

// The id value of a key: its text as a whole number, counted when above 0.
qint64 idValue(const Json& map, std::string_view key) {
    const Json& value = jsonValueAt(map, key);
    if (value.is_null()) return 0;
    const qint64 id = parseIntegerText(jsonTextForm(value).trimmed()).value_or(0);
    return id > 0 ? id : 0;
}

qint64 firstIdValue(const Json& map, Keys keys) {
    for (std::string_view key : keys) {
        if (const qint64 id = idValue(map, key)) return id;
    }
    return 0;
}

QString prepared(const QString& text) { return text.toLower().replace(u'-', u'_'); }

QString firstPreparedText(const Json& map, Keys keys) {
    for (std::string_view key : keys) {
        if (auto text = textValue(map, key)) return prepared(*text);
    }
    return {};
}

// A whole number from the value's text; 0 for null and non-numbers.
qint64 wholeNumber(const Json& value) {
    if (value.is_null()) return 0;
    return parseIntegerText(jsonTextForm(value).trimmed()).value_or(0);
}

const Json& firstPresent(const Json& first, Keys firstKeys, const Json& second, Keys secondKeys) {
    for (std::string_view key : firstKeys) {
        const Json& value = jsonValueAt(first, key);
        if (!value.is_null()) return value;
    }
    return firstNonNullValue(second, secondKeys);
}

void copyEntries(Json& target, const Json& source) {
    for (auto it = source.begin(); it != source.end(); ++it) {
        const QString key = QString::fromStdString(it.key()).trimmed();
        if (key.isEmpty() || it.value().is_null()) continue;
        target[key.toStdString()] = it.value();
    }
}

Json flattenNotice(const Json& notice) {
    Json flat = Json::object();
    if (notice.is_object()) copyEntries(flat, notice);
    for (std::string_view key : kPayloadLikeKeys) {
        const Json value = jsonValueAt(flat, key);
        if (value.is_object()) {
            copyEntries(flat, value);
        } else if (value.is_string()) {
            const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
            if (text.isEmpty() || text.compare(u"null", Qt::CaseInsensitive) == 0) continue;
            if (auto decoded = decodeObject(text)) copyEntries(flat, *decoded);
        }
    }
    return flat;
}

bool namesTarget(const Json& flat) {
    for (std::string_view key : {"type", "notice_type"}) {
        if (auto text = textValue(flat, key); text && prepared(*text) == u"admin_info") return true;
    }
    if (auto admin = textValue(flat, "admin_notice")) {
        const QString lower = admin->toLower();
        if (lower == u"1" || lower == u"true") return true;
    }
    if (textValue(flat, "material_type") || textValue(flat, "target_type")) return true;
    if (idValue(flat, "material_id") || idValue(flat, "target_id")) return true;
    return firstPreparedText(flat, {"action", "open_type"}).startsWith(u"open_");
}

QString resolveKind(const Json& flat) {
    const QString k = firstPreparedText(flat, kKindKeys);
    const std::optional<QString> action = textValue(flat, "action");
    const QString a = action ? prepared(*action) : QString();
    const bool u = idValue(flat, "user_post_id") || idValue(flat, "feed_post_id");
    const qint64 p = firstIdValue(flat, {"post_id", "news_id", "dle_post_id", "anime_id", "anime_post_id"});
    const qint64 f = firstIdValue(flat, {"profile_user_id", "target_user_id"});
    const qint64 c = firstIdValue(flat, {"chat_id", "room_id"});
    const qint64 m = firstIdValue(flat, {"material_id", "target_id"});
    if (k.contains(u"anime") || k == u"news" || k == u"dle_post" || k == u"dle_news" || k == u"news_post" ||
        k == u"anime_details" || a.contains(u"open_anime") || a.contains(u"open_news")) {
        return QStringLiteral("anime");
    }
    if (!u && (p > 0 || k == u"post" || k == u"news_id")) return QStringLiteral("anime");
    if (k.contains(u"user_post") || k == u"userpost" || k == u"feed_post" || k == u"post_feed" ||
        a.contains(u"open_user_post") || u) {
        return QStringLiteral("user_post");
    }
    if (k.contains(u"profile") || k == u"user" || a.contains(u"open_profile") || f > 0) return QStringLiteral("profile");
    if (k.contains(u"chat") || k.contains(u"conversation") || a.contains(u"open_chat") || c > 0) {
        return QStringLiteral("chat");
    }
    if (k.contains(u"feed") || a.contains(u"open_feed")) return QStringLiteral("feed");
    if (k == u"open_notice" || k.isEmpty() || k == u"0") return m > 0 ? QStringLiteral("anime") : QStringLiteral("info");
    return k;
}

const Keys kAnimeIdKeys = {"post_id", "news_id", "dle_post_id", "anime_id", "anime_post_id", "material_id", "target_id", "id"};
const Keys kUserPostIdKeys = {"user_post_id", "feed_post_id", "material_id", "target_id", "post_id", "id"};
const Keys kProfileIdKeys = {"profile_user_id", "target_user_id", "user_id", "material_id", "target_id", "id"};
const Keys kChatIdKeys = {"chat_id", "room_id", "material_id", "target_id", "id"};
const Keys kOtherIdKeys = {"material_id", "target_id", "post_id", "news_id", "dle_post_id",
                           "user_post_id", "profile_user_id", "user_id", "chat_id", "id"};

qint64 resolvedTargetId(const Json& flat, const QString& kind) {
    if (kind == u"anime") return firstIdValue(flat, kAnimeIdKeys);
    if (kind == u"user_post") return firstIdValue(flat, kUserPostIdKeys);
    if (kind == u"profile") return firstIdValue(flat, kProfileIdKeys);
    if (kind == u"chat") return firstIdValue(flat, kChatIdKeys);
    return firstIdValue(flat, kOtherIdKeys);
}

void writeId(Json& map, Keys keys, const std::string& id) {
    for (std::string_view key : keys) map[std::string(key)] = id;
}

}  // namespace

Json noticePayloadMap(const Json& notice) {
    const Json& payload = jsonValueAt(notice, "payload");
    if (payload.is_object()) return payload;
    if (payload.is_string()) {
        const QString text = QString::fromStdString(payload.get<std::string>()).trimmed();
        if (!text.isEmpty()) {
            if (auto decoded = decodeObject(text)) return *decoded;
        }
    }
    return Json::object();
}

std::optional<Json> noticeMapValue(const Json& value) {
    if (value.is_object()) return value;
    const QString text = jsonTextForm(value).trimmed();
    if (text.isEmpty() || text.compare(u"null", Qt::CaseInsensitive) == 0) return std::nullopt;
    return decodeObject(text);
}

void addNoticeIdsFrom(const Json& value, QList<qint64>& ids) {
    if (value.is_null()) return;
    if (value.is_array()) {
        for (const Json& element : value) addNoticeIdsFrom(element, ids);
        return;
    }
    const auto addNumber = [&ids](const QString& text) {
        const qint64 id = parseIntegerText(text.trimmed()).value_or(0);
        if (id > 0 && !ids.contains(id)) ids.append(id);
    };
    if (!value.is_string()) {
        addNumber(jsonTextForm(value));
        return;
    }
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
    if (text.isEmpty()) return;
    if ((text.startsWith(u'[') && text.endsWith(u']')) || (text.startsWith(u'{') && text.endsWith(u'}'))) {
        const Json decoded = Json::parse(text.toStdString(), nullptr, false);
        if (!decoded.is_discarded()) {
            addNoticeIdsFrom(decoded, ids);
            return;
        }
    }
    if (text.contains(u',')) {
        for (const QString& piece : text.split(u',')) addNoticeIdsFrom(Json(piece.toStdString()), ids);
        return;
    }
    addNumber(text);
}

qint64 noticeIdOf(const Json& notice) { return wholeNumber(jsonValueAt(notice, "id")); }

Json normalizeNotice(const Json& notice) {
    Json flat = flattenNotice(notice);
    if (!namesTarget(flat)) return flat;
    const QString kind = resolveKind(flat);
    const qint64 id = resolvedTargetId(flat, kind);
    if (!kind.isEmpty()) writeId(flat, {"material_type", "target_type", "route"}, kind.toStdString());
    if (id > 0) {
        const std::string text = std::to_string(id);
        writeId(flat, {"material_id", "target_id"}, text);
        if (kind == u"anime") {
            writeId(flat, {"post_id", "news_id", "dle_post_id", "anime_id"}, text);
            flat["screen"] = "anime_details";
            flat["action"] = "open_anime";
        } else if (kind == u"user_post") {
            flat["user_post_id"] = text;
            flat["screen"] = "user_post";
            flat["action"] = "open_user_post";
        } else if (kind == u"profile") {
            writeId(flat, {"user_id", "profile_user_id"}, text);
            flat["screen"] = "profile";
            flat["action"] = "open_profile";
        } else if (kind == u"chat") {
            flat["chat_id"] = text;
            flat["screen"] = "chat";
            flat["action"] = "open_chat";
        }
    } else if (kind == u"feed") {
        flat["screen"] = "feed";
        flat["action"] = "open_feed";
    }
    flat["type"] = "admin_info";
    flat["notice_type"] = "admin_info";
    if (jsonValueAt(flat, "admin_notice").is_null()) flat["admin_notice"] = 1;
    return flat;
}

QString noticeTargetKind(const Json& normalized) {
    for (std::string_view key : {"material_type", "target_type", "route"}) {
        if (auto text = textValue(normalized, key)) return text->toLower();
    }
    return {};
}

qint64 noticeTargetId(const Json& normalized) {
    const QString kind = noticeTargetKind(normalized);
    if (kind == u"anime" || kind == u"news") {
        return firstIdValue(normalized, {"post_id", "news_id", "dle_post_id", "anime_id", "material_id", "target_id", "id"});
    }
    if (kind == u"user_post") return firstIdValue(normalized, kUserPostIdKeys);
    if (kind == u"profile") return firstIdValue(normalized, kProfileIdKeys);
    if (kind == u"chat" || kind == u"group_chat") return firstIdValue(normalized, kChatIdKeys);
    return firstIdValue(normalized, kOtherIdKeys);
}

bool noticeHasTarget(const Json& notice) {
    const Json normalized = normalizeNotice(notice);
    const QString kind = noticeTargetKind(normalized);
    if (kind == u"feed") return true;
    if (kind.isEmpty() || kind == u"info") return false;
    return noticeTargetId(normalized) > 0;
}

std::optional<NoticeTargetRoute> noticeTargetRoute(const Json& notice) {
    const Json normalized = normalizeNotice(notice);
    const QString kind = noticeTargetKind(normalized);
    if (kind == u"feed") return NoticeTargetRoute{NoticeTargetRoute::Screen::UsersFeed, 0, {}};
    const qint64 id = noticeTargetId(normalized);
    if (id <= 0) return std::nullopt;
    using Screen = NoticeTargetRoute::Screen;
    if (kind == u"anime" || kind == u"news") return NoticeTargetRoute{Screen::SitePost, id, {}};
    if (kind == u"user_post") return NoticeTargetRoute{Screen::UserPost, id, {}};
    if (kind == u"profile") return NoticeTargetRoute{Screen::PublicProfile, id, {}};
    if (kind == u"chat" || kind == u"group_chat") {
        const Json& titleValue = firstNonNullValue(normalized, {"chat_title", "title"});
        QString title = titleValue.is_null() ? QStringLiteral("Беседа") : jsonTextForm(titleValue).trimmed();
        if (title.isEmpty()) title = translateText(QStringLiteral("Беседа"));
        return NoticeTargetRoute{Screen::GroupChat, id, title};
    }
    return std::nullopt;
}

QString noticeTargetHint(const Json& notice) {
    const QString kind = noticeTargetKind(normalizeNotice(notice));
    QString hint = QStringLiteral("Откройте приложение, чтобы увидеть подробности.");
    if (kind == u"anime" || kind == u"news") hint = QStringLiteral("Откроется выбранное аниме или новость.");
    else if (kind == u"user_post") hint = QStringLiteral("Откроется выбранный пост пользователя.");
    else if (kind == u"profile") hint = QStringLiteral("Откроется профиль пользователя.");
    else if (kind == u"chat" || kind == u"group_chat") hint = QStringLiteral("Откроется выбранная беседа.");
    else if (kind == u"feed") hint = QStringLiteral("Откроется лента пользователей.");
    return translateText(hint);
}

namespace {

// The kind: the notice's "type", else the payload map's "type", else its
// "notice_type"; trimmed and lower-cased.
// The payload when it is a map, else an empty map.
const Json& payloadMapOnly(const Json& notice) {
    static const Json empty = Json::object();
    const Json& payload = jsonValueAt(notice, "payload");
    return payload.is_object() ? payload : empty;
}

QString desktopKindOf(const Json& notice) {
    const Json& raw = firstPresent(notice, {"type"}, payloadMapOnly(notice), {"type", "notice_type"});
    return raw.is_null() ? QString() : jsonTextForm(raw).trimmed().toLower();
}

}  // namespace

bool isNewEpisodeNotice(const Json& notice) {
    const QString kind = desktopKindOf(notice);
    return kind == u"anime_release" || kind == u"release" || kind == u"new_episode";
}

bool isEveningOpenNotice(const Json& notice) { return desktopKindOf(notice) == u"evening_open"; }

bool isTournamentRoundNotice(const Json& notice) { return desktopKindOf(notice) == u"tournament_round"; }

// The first positive id: a payload "post_id" of 0 or "" gives way to its "target_id".
qint64 noticeAnimeId(const Json& notice) {
    if (const qint64 id = firstIdValue(noticePayloadMap(notice), {"post_id", "target_id", "material_id"})) return id;
    return firstIdValue(notice, {"post_id", "target_id"});
}

qint64 noticeEveningChatId(const Json& notice) {
    return wholeNumber(firstPresent(payloadMapOnly(notice), {"chat_id", "target_id", "material_id"}, notice,
                                    {"chat_id", "target_id"}));
}

NoticeTournamentTarget noticeTournamentTarget(const Json& notice) {
    const Json& payload = payloadMapOnly(notice);
    return {wholeNumber(firstPresent(payload, {"tournament_id", "target_id"}, notice, {"tournament_id", "target_id"})),
            wholeNumber(firstPresent(payload, {"round_no"}, notice, {"round_no"}))};
}

QString newEpisodeToastPayload(const Json& notice, qint64 noticeId) {
    const qint64 postId = noticeAnimeId(notice);
    if (postId > 0) return QStringLiteral("anime:") + QString::number(postId);
    return QStringLiteral("notice:") + QString::number(noticeId);
}

}  // namespace quorvinel
