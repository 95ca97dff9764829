#include "core/users/user_account.h"

#include "core/texts/translate.h"
#include "core/users/user_profile.h"
#include "core/users/user_url_normalizers.h"
#include "core/users/user_xfields.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"
#include "core/values/server_dates.h"

namespace quorvinel {
namespace {

std::optional<QString> textOf(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return jsonTextForm(value);
}

bool isBlank(const std::optional<QString>& text) { return !text || trimmedText(*text).isEmpty(); }

// true for "1", "true", "yes"; false otherwise; none when absent.
std::optional<bool> presentFlag(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return parseBoolFlag(value);
}

// A text field: the first present top-level key; when none is present or it
// is blank, the first of the extra fields.
std::optional<QString> textWithXfields(const Json& m, std::initializer_list<std::string_view> keys,
                                       const XfieldsMap& xf, std::initializer_list<const char*> fieldNames) {
    std::optional<QString> text = textOf(firstNonNullValue(m, keys));
    if (isBlank(text)) text = firstXfield(xf, fieldNames);
    return text;
}

// The first source that reads as a decoration key.
std::optional<QString> firstDecorKey(std::initializer_list<Json> sources) {
    for (const Json& source : sources) {
        if (auto key = readDecorKey(source)) return key;
    }
    return std::nullopt;
}

Json accountXfieldValue(const XfieldsMap& xf, const char* name) {
    const auto field = firstXfield(xf, {name});
    return field ? toJson(*field) : Json();
}

}  // namespace

UserAccount UserAccount::fromJson(const Json& m) {
    const XfieldsMap xf = readUserAccountXfields(jsonValueAt(m, "xfields"));
    UserAccount a;
    a.id = parseNullableInt(jsonValueAt(m, "user_id")).value_or(0);
    const std::optional<QString> name = textOf(jsonValueAt(m, "name"));
    a.name = isBlank(name) ? translateText(QStringLiteral("Без имени")) : *name;
    a.email = textOf(jsonValueAt(m, "email"));
    a.showEmail = presentFlag(firstNonNullValue(m, {"show_email", "allow_email", "allow_mail"}));
    a.userHash = textOf(firstNonNullValue(m, {"hash", "user_hash", "session_token"}));
    a.groupId = parseNullableInt(jsonValueAt(m, "user_group"));
    a.registeredAt = parseServerDateTime(firstNonNullValue(m, {"reg_date", "regdate", "registration_date"}));
    for (const char* key : {"lastdate", "last_online", "last_login", "last_online_unix"}) {
        const std::optional<QDateTime> date = parseServerDateTime(jsonValueAt(m, key));
        if (date && (!a.lastOnlineAt || *date > *a.lastOnlineAt)) a.lastOnlineAt = date;
    }
    a.isOnline = presentFlag(firstNonNullValue(m, {"is_online", "online", "isOnline"}));
    for (const char* key : {"avatar", "foto", "photo"}) {
        const Json& value = jsonValueAt(m, key);
        if (nonZeroText(value)) {
            a.avatarUrl = normalizeUserAvatarUrl(value);
            break;
        }
    }
    a.about = textWithXfields(m, {"about", "info", "full_info"}, xf, {"profile_about", "about", "info"});
    a.signature = textWithXfields(m, {"signature", "profile_signature"}, xf, {"profile_signature", "signature"});
    a.city = textWithXfields(m, {"city", "profile_city", "land"}, xf, {"profile_city", "city", "land"});

    a.profileHeaderKey = firstDecorKey(
        {jsonValueAt(m, "profile_header"), jsonValueAt(m, "profile_header_key"), accountXfieldValue(xf, "profile_header")});
    a.profileHeaderSoundMuted = parseBoolOr(
        firstOfMapThenXfields(m,
                              {"profile_header_sound_muted", "profileHeaderSoundMuted", "profile_header_muted",
                               "header_sound_muted"},
                              xf, {"profile_header_sound_muted", "profile_header_muted", "header_sound_muted"}),
        false);
    a.profileFrameKey = firstDecorKey({jsonValueAt(m, "profile_frame"), jsonValueAt(m, "profile_frame_key"),
                                       jsonValueAt(m, "profileFrameKey"), accountXfieldValue(xf, "profile_frame")});
    a.profileAvatarKey = firstDecorKey({jsonValueAt(m, "profile_avatar"), jsonValueAt(m, "profile_avatar_key"),
                                        jsonValueAt(m, "profileAvatarKey"), accountXfieldValue(xf, "profile_avatar")});
    a.rankFrameKey = firstDecorKey(
        {jsonValueAt(m, "rank_frame_key"), jsonValueAt(m, "rankFrameKey"), accountXfieldValue(xf, "rank_frame_key")});
    a.rankFrameMonth = parseNullableInt(firstOfMapThenXfields(m, {"rank_frame_ym", "rankFrameYm"}, xf, {"rank_frame_ym"}));
    a.profileBackgroundKey = firstDecorKey({jsonValueAt(m, "profile_bg"), jsonValueAt(m, "profile_bg_key"),
                                            jsonValueAt(m, "profileBgKey"), accountXfieldValue(xf, "profile_bg")});
    a.showLists = parseBoolOr(firstOfMapThenXfields(m, {"show_lists", "profile_show_lists", "x_show_lists", "xShowLists"},
                                                    xf, {"show_lists", "profile_show_lists", "x_show_lists"}),
                              true);
    a.profileVisibility = normalizeProfileVisibility(firstOfMapThenXfields(
        m, {"profile_visibility", "profilePrivacy", "profile_privacy"}, xf, {"profile_visibility", "profile_privacy"}));

    const Json& decorSwitch = firstNonNullValue(m, {"profile_decor_active", "can_use_profile_decor", "decor_active"});
    a.decorationsActive = parseBoolOr(decorSwitch, false);
    if (decorSwitchTurnsOff(decorSwitch)) {
        a.profileHeaderKey.reset();
        a.profileFrameKey.reset();
        a.profileAvatarKey.reset();
        a.profileBackgroundKey.reset();
    }
    a.activeDecorGrants =
        readDecorGrants(firstNonNullValue(m, {"daily_wheel_active_grants", "active_grants", "wheel_active_grants"}));

    for (const char* key : {"profile_rank_mode", "profile_rank_period"}) {
        const std::optional<QString> mode = textOf(jsonValueAt(m, key));
        if (!isBlank(mode)) {
            a.profileRankMode = trimmedText(*mode);
            break;
        }
    }
    if (!a.profileRankMode) a.profileRankMode = firstXfield(xf, {"profile_rank_mode", "profile_rank_period"});

    a.achievementPoints =
        parseNullableInt(firstNonNullValue(m, {"achiev_points", "achievement_points", "points"})).value_or(0);
    const Json& rank = firstNonNullValue(m, {"current_rank", "user_rank", "author_rank"});
    if (rank.is_object()) a.currentRank = RankLevel::fromJson(rank);
    return a;
}

UserAccount UserAccount::copyWith(const Changes& c) const {
    UserAccount next = *this;
    auto take = [](auto& field, const auto& change) {
        if (change) field = *change;
    };
    take(next.email, c.email);
    take(next.showEmail, c.showEmail);
    take(next.userHash, c.userHash);
    take(next.avatarUrl, c.avatarUrl);
    take(next.about, c.about);
    take(next.signature, c.signature);
    take(next.city, c.city);
    take(next.profileHeaderKey, c.profileHeaderKey);
    take(next.profileHeaderSoundMuted, c.profileHeaderSoundMuted);
    take(next.profileFrameKey, c.profileFrameKey);
    take(next.profileAvatarKey, c.profileAvatarKey);
    take(next.rankFrameKey, c.rankFrameKey);
    take(next.rankFrameMonth, c.rankFrameMonth);
    take(next.profileBackgroundKey, c.profileBackgroundKey);
    take(next.showLists, c.showLists);
    take(next.profileVisibility, c.profileVisibility);
    take(next.profileRankMode, c.profileRankMode);
    return next;
}

bool isOnlineNowAt(std::optional<bool> onlineFlag, const std::optional<QDateTime>& lastOnline, const QDateTime& now) {
    if (onlineFlag) return *onlineFlag;
    if (!lastOnline || !lastOnline->isValid() || !now.isValid()) return false;
    const qint64 elapsed = lastOnline->msecsTo(now);
    return elapsed >= 0 && elapsed < 10 * 60 * 1000;
}

bool isProfileOnlineNowAt(std::optional<bool> onlineFlag, const std::optional<QDateTime>& lastSeen,
                          const QDateTime& now) {
    if (onlineFlag) return *onlineFlag;
    if (!lastSeen || !lastSeen->isValid() || !now.isValid()) return false;
    return lastSeen->msecsTo(now) < 10 * 60 * 1000;
}

bool UserAccount::isOnlineNow(const QDateTime& now) const { return isOnlineNowAt(isOnline, lastOnlineAt, now); }

}  // namespace quorvinel

#include "moc_user_account.cpp"
