#include "core/users/user_profile.h"

#include "core/texts/translate.h"
#include "core/users/user_url_normalizers.h"
#include "core/users/user_xfields.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"
#include "core/values/server_dates.h"

#include <array>

namespace quorvinel {
namespace {

// The latest date among `keys`, each read on its own; the earlier key wins a tie.
std::optional<QDateTime> latestDate(const Json& map, std::initializer_list<std::string_view> keys) {
    std::optional<QDateTime> latest;
    for (std::string_view key : keys) {
        const std::optional<QDateTime> date = parseServerDateTime(jsonValueAt(map, key));
        if (date && (!latest || *date > *latest)) latest = date;
    }
    return latest;
}

// The first of the sources that gives a meaningful text.
std::optional<QString> firstMeaningful(std::initializer_list<Json> sources) {
    for (const Json& source : sources) {
        if (auto text = meaningfulText(source)) return text;
    }
    return std::nullopt;
}

Json xfValue(const XfieldsMap& xf, const char* name) {
    const auto it = xf.constFind(QString::fromLatin1(name));
    return it == xf.constEnd() ? Json() : toJson(*it);
}

}  // namespace

bool decorSwitchTurnsOff(const Json& value) {
    if (value.is_null()) return false;
    const QString text = readJsonString(value).toLower();
    return text == u"0" || text == u"false" || text == u"no" || text == u"off";
}

QString userGroupTitle(qint64 groupId, const std::optional<QString>& groupName) {
    if (groupName) {
        const QString name = trimmedText(*groupName);
        if (!name.isEmpty()) {
            const QString lower = name.toLower();
            if (lower.contains(QStringLiteral("админ")) || lower.contains(QStringLiteral("admin"))) {
                return QStringLiteral("Админ");
            }
            return name;
        }
    }
    if (groupId < 0) return QStringLiteral("Пользователь");
    switch (groupId) {
    case 0:
    case 5: return QStringLiteral("Прохожий");
    case 1: return QStringLiteral("Админ");
    case 2: return QStringLiteral("Редактор/Даббер");
    case 3: return QStringLiteral("Журналист");
    case 4: return QStringLiteral("Анимешник");
    case 7: return QStringLiteral("Даббер");
    case 8: return QStringLiteral("Технарь");
    case 16: return QStringLiteral("Учебный штаб");
    case 17: return QStringLiteral("F Класс");
    case 18: return QStringLiteral("E Класс");
    case 19: return QStringLiteral("D Класс");
    case 20: return QStringLiteral("C Класс");
    case 21: return QStringLiteral("B Класс");
    case 22: return QStringLiteral("A Класс");
    case 23: return QStringLiteral("A + Класс");
    case 24: return QStringLiteral("A ++ Класс");
    case 25: return QStringLiteral("А+++ Знаток");  // Cyrillic А, unlike 22 to 24
    case 26: return QStringLiteral("S Гуру");
    case 27: return QStringLiteral("S+ Властелин");
    default: return QStringLiteral("Пользователь");
    }
}

QString normalizeProfileVisibility(QStringView value) {
    const QString text = trimmedText(value).toLower();
    if (text == u"friends" || text == u"friend" || text == u"only_friends") return QStringLiteral("friends");
    if (text == u"private" || text == u"hidden" || text == u"none" || text == u"me") return QStringLiteral("private");
    return QStringLiteral("public");
}

QString normalizeProfileVisibility(const Json& value) {
    return normalizeProfileVisibility(value.is_null() ? QString() : jsonTextForm(value));
}

UserProfile UserProfile::fromJson(const Json& m) {
    const XfieldsMap xf = readUserProfileXfields(jsonValueAt(m, "xfields"));
    UserProfile p;
    p.id = parseIntOrZero(firstNonNullValue(m, {"user_id", "id", "userid"}));
    p.name = nonEmptyText(firstNonNullValue(m, {"name", "login", "username", "user_name"})).value_or(QStringLiteral("User"));
    for (const char* key : {"avatar", "foto", "photo"}) {
        if ((p.avatarUrl = nonEmptyText(jsonValueAt(m, key)))) break;
    }
    p.email = nonEmptyText(jsonValueAt(m, "email"));
    p.showEmail = parseBoolFlag(firstNonNullValue(m, {"show_email", "allow_email", "allow_mail"}));
    p.about = nonEmptyText(firstNonNullValue(m, {"about", "info", "full_info"}));
    if (!p.about) p.about = nonEmptyText(firstOfMapThenXfields(m, {}, xf, {"profile_about", "about", "info"}));
    p.signature = nonEmptyText(firstNonNullValue(m, {"signature", "profile_signature"}));
    if (!p.signature) p.signature = nonEmptyText(firstOfMapThenXfields(m, {}, xf, {"profile_signature", "signature"}));
    p.city = nonEmptyText(firstNonNullValue(m, {"city", "profile_city", "land"}));
    if (!p.city) p.city = nonEmptyText(firstOfMapThenXfields(m, {}, xf, {"profile_city", "city", "land"}));
    p.groupId = parseIntOrZero(firstNonNullValue(m, {"user_group_id", "user_group", "group_id", "group"}));
    p.groupTitle = translateText(
        userGroupTitle(p.groupId, nonEmptyText(firstNonNullValue(m, {"user_group_name", "group_title", "group_name"}))));
    p.registeredAt = parseServerDateTime(firstNonNullValue(m, {"reg_date", "regdate", "registration_date"}));
    p.lastSeenAt = latestDate(m, {"lastdate", "last_online", "last_login", "last_online_unix"});
    const Json& online = firstNonNullValue(m, {"is_online", "online", "isOnline"});
    if (!online.is_null()) p.isOnline = parseBoolFlag(online);

    p.headerKey = firstMeaningful({jsonValueAt(m, "profile_header"), jsonValueAt(m, "profile_header_key"),
                                   xfValue(xf, "profile_header")});
    p.headerSoundMuted = parseBoolOr(
        firstOfMapThenXfields(m,
                              {"profile_header_sound_muted", "profileHeaderSoundMuted", "profile_header_muted",
                               "header_sound_muted"},
                              xf, {"profile_header_sound_muted", "profile_header_muted", "header_sound_muted"}),
        false);
    p.frameKey = firstMeaningful({jsonValueAt(m, "profile_frame"), jsonValueAt(m, "profile_frame_key"),
                                  jsonValueAt(m, "profileFrameKey"), xfValue(xf, "profile_frame")});
    p.avatarDecorKey = firstMeaningful({jsonValueAt(m, "profile_avatar"), jsonValueAt(m, "profile_avatar_key"),
                                        jsonValueAt(m, "profileAvatarKey"), xfValue(xf, "profile_avatar")});
    p.backgroundKey = firstMeaningful({jsonValueAt(m, "profile_bg"), jsonValueAt(m, "profile_bg_key"),
                                       jsonValueAt(m, "profileBgKey"), xfValue(xf, "profile_bg")});
    p.rankFrameKey = firstMeaningful({jsonValueAt(m, "rank_frame_key"), xfValue(xf, "rank_frame_key")});
    p.rankFrameMonth = parseNullableInt(jsonValueAt(m, "rank_frame_ym"));
    if (!p.rankFrameMonth) p.rankFrameMonth = parseNullableInt(xfValue(xf, "rank_frame_ym"));

    const Json& decorSwitch = firstNonNullValue(m, {"profile_decor_active", "can_use_profile_decor", "decor_active"});
    p.decorActive = parseBoolFlag(decorSwitch);
    if (decorSwitchTurnsOff(decorSwitch)) {
        p.headerKey.reset();
        p.frameKey.reset();
        p.avatarDecorKey.reset();
        p.backgroundKey.reset();
    }
    p.showLists = parseBoolOr(firstOfMapThenXfields(m, {"show_lists", "profile_show_lists", "x_show_lists", "xShowLists"},
                                                    xf, {"profile_show_lists", "show_lists", "x_show_lists"}),
                              true);
    p.profileVisibility = normalizeProfileVisibility(firstOfMapThenXfields(
        m, {"profile_visibility", "profilePrivacy", "profile_privacy"}, xf, {"profile_visibility", "profile_privacy"}));
    p.profileAccessible =
        parseBoolOr(firstNonNullValue(m, {"profile_access_allowed", "profileAccessAllowed", "profile_allowed"}), true) &&
        !parseBoolFlag(firstNonNullValue(m, {"profile_hidden", "profileHidden"}));
    p.profileAccessReason =
        nonEmptyText(firstNonNullValue(m, {"profile_access_reason", "profileAccessReason"})).value_or(QString());
    const Json& rank = jsonValueAt(m, "current_rank");
    if (rank.is_object()) p.currentRank = RankLevel::fromJson(rank);
    return p;
}

void normalizeUserJson(Json& m) {
    if (!m.is_object()) return;
    for (const char* key : {"foto", "avatar", "photo"}) {
        const Json& value = jsonValueAt(m, key);
        m[key] = normalizeUserMediaUrl(toJson(value.is_null() ? QString() : jsonTextForm(value))).toStdString();
    }
    const Json& rawXfields = jsonValueAt(m, "xfields");
    const XfieldsMap xf = parseXfields(rawXfields.is_null() ? std::nullopt : std::optional(jsonTextForm(rawXfields)));

    const bool decorOff = decorSwitchTurnsOff(firstNonNullValue(m, {"profile_decor_active", "can_use_profile_decor"}));
    for (const char* key : {"profile_header", "profile_frame", "profile_avatar", "profile_bg"}) {
        if (decorOff) {
            m[key] = "";
        } else if (const auto field = firstXfield(xf, {key})) {
            m[key] = field->toStdString();
        }
    }
    if (const auto muted = firstXfield(xf, {"profile_header_sound_muted", "header_sound_muted"})) {
        m["profile_header_sound_muted"] = muted->toStdString();
    }

    // Extra fields that several generations of readers look for under
    // different keys: copied onto all of them when the field holds a text.
    struct Spread {
        std::initializer_list<const char*> from;
        std::initializer_list<const char*> to;
    };
    const std::array<Spread, 6> spreads{{
        {{"profile_show_lists"}, {"profile_show_lists", "show_lists"}},
        {{"profile_about"}, {"profile_about", "about", "info", "full_info"}},
        {{"profile_signature"}, {"profile_signature", "signature"}},
        {{"profile_city", "city", "land"}, {"profile_city", "city", "land"}},
        {{"profile_show_email"}, {"profile_show_email", "show_email"}},
        {{"profile_rank_mode", "profile_rank_period"}, {"profile_rank_mode", "profile_rank_period"}},
    }};
    for (const Spread& spread : spreads) {
        const auto field = firstXfield(xf, spread.from);
        if (!field || field->isEmpty()) continue;
        for (const char* key : spread.to) m[key] = field->toStdString();
    }
}

Json normalizeAuthorJson(const Json& source) {
    Json m = source.is_object() ? source : Json::object();
    m["foto"] = normalizeUserMediaUrl(jsonValueAt(m, "foto")).toStdString();
    for (const char* key : {"avatar", "photo"}) {
        const Json& own = jsonValueAt(m, key);
        m[key] = normalizeUserMediaUrl(own.is_null() ? m["foto"] : own).toStdString();
    }
    normalizeUserJson(m);
    return m;
}

Json normalizeCommentJson(const Json& source) {
    Json m = source.is_object() ? source : Json::object();
    for (const char* key : {"user", "author"}) {
        if (jsonValueAt(m, key).is_object()) m[key] = normalizeAuthorJson(m[key]);
    }
    const Json& poster = firstNonNullValue(m, {"poster_url", "poster", "image"});
    if (!poster.is_null()) m["poster_url"] = normalizeUserMediaUrl(toJson(jsonTextForm(poster))).toStdString();
    return m;
}

}  // namespace quorvinel

#include "moc_user_profile.cpp"
