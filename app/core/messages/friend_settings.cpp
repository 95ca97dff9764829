#include "core/messages/friend_settings.h"

#include "core/values/json_value_readers.h"

#include <initializer_list>
#include <string_view>

namespace quorvinel {
namespace {

const Json& firstPresentScopeValue(const Json& map, std::initializer_list<std::string_view> keys) {
    static const Json none;
    for (std::string_view key : keys) {
        const Json& value = jsonValueAt(map, key);
        if (!value.is_null()) return value;
    }
    return none;
}

const char* settingsFlagText(bool on) { return on ? "1" : "0"; }

}  // namespace

QString normalizePrivacyScope(const Json& value, const QString& fallback) {
    const QString word = value.is_null() ? QString() : jsonTextForm(value).trimmed().toLower();
    if (word == u"friends" || word == u"friend" || word == u"only_friends") return QStringLiteral("friends");
    if (word == u"none" || word == u"private" || word == u"nobody" || word == u"no") return QStringLiteral("none");
    if (word == u"all" || word == u"public" || word == u"everyone" || word == u"yes" || word == u"1" || word == u"true")
        return QStringLiteral("all");
    return fallback;
}

FriendSettings FriendSettings::fromJson(const Json& map) {
    FriendSettings s;
    s.allowRequests = parseBoolOr(jsonValueAt(map, "allow_requests"), true);
    s.showInProfile = parseBoolOr(jsonValueAt(map, "show_in_profile"), true);
    s.autoPm = parseBoolOr(jsonValueAt(map, "auto_pm"), true);
    s.notifyPush = parseBoolOr(jsonValueAt(map, "notify_push"), true);
    s.showSuggestions = parseBoolOr(jsonValueAt(map, "show_suggestions"), true);
    const QString all = QStringLiteral("all");
    s.chatInvitePrivacy = normalizePrivacyScope(
        firstPresentScopeValue(map, {"chat_invite_privacy", "allow_chat_invites", "message_chat_invites"}), all);
    s.pmPrivacy = normalizePrivacyScope(
        firstPresentScopeValue(map, {"pm_privacy", "private_messages_privacy", "allow_private_messages"}), all);
    s.profileFromMessages = normalizePrivacyScope(
        firstPresentScopeValue(map, {"profile_from_messages", "profile_from_messages_privacy", "message_profile_privacy"}), all);
    return s;
}

Json FriendSettings::toJson() const {
    Json map = Json::object();
    map["allow_requests"] = settingsFlagText(allowRequests);
    map["show_in_profile"] = settingsFlagText(showInProfile);
    map["auto_pm"] = settingsFlagText(autoPm);
    map["notify_push"] = settingsFlagText(notifyPush);
    map["show_suggestions"] = settingsFlagText(showSuggestions);
    map["chat_invite_privacy"] = chatInvitePrivacy.toStdString();
    map["pm_privacy"] = pmPrivacy.toStdString();
    map["profile_from_messages"] = profileFromMessages.toStdString();
    return map;
}

FriendSettings FriendSettings::copyWith(const FriendSettingsChanges& c) const {
    FriendSettings s = *this;
    s.allowRequests = c.allowRequests.value_or(allowRequests);
    s.showInProfile = c.showInProfile.value_or(showInProfile);
    s.autoPm = c.autoPm.value_or(autoPm);
    s.notifyPush = c.notifyPush.value_or(notifyPush);
    s.showSuggestions = c.showSuggestions.value_or(showSuggestions);
    const auto scope = [](const std::optional<QString>& given, const QString& current) {
        return given ? normalizePrivacyScope(Json(given->toStdString()), current) : current;
    };
    s.chatInvitePrivacy = scope(c.chatInvitePrivacy, chatInvitePrivacy);
    s.pmPrivacy = scope(c.pmPrivacy, pmPrivacy);
    s.profileFromMessages = scope(c.profileFromMessages, profileFromMessages);
    return s;
}

bool FriendSettings::flag(FriendSettingsField field) const {
    switch (field) {
        case FriendSettingsField::AllowRequests: return allowRequests;
        case FriendSettingsField::ShowInProfile: return showInProfile;
        case FriendSettingsField::AutoPm: return autoPm;
        case FriendSettingsField::NotifyPush: return notifyPush;
        case FriendSettingsField::ShowSuggestions: return showSuggestions;
        default: return false;
    }
}

QString FriendSettings::scope(FriendSettingsField field) const {
    switch (field) {
        case FriendSettingsField::ChatInvitePrivacy: return chatInvitePrivacy;
        case FriendSettingsField::PmPrivacy: return pmPrivacy;
        case FriendSettingsField::ProfileFromMessages: return profileFromMessages;
        default: return QString();
    }
}

FriendSettings FriendSettings::withField(FriendSettingsField field, const Json& value) const {
    FriendSettingsChanges c;
    const bool on = value.is_boolean() ? value.get<bool>() : parseBoolOr(value, flag(field));
    const QString text = value.is_null() ? QString() : jsonTextForm(value);
    switch (field) {
        case FriendSettingsField::AllowRequests: c.allowRequests = on; break;
        case FriendSettingsField::ShowInProfile: c.showInProfile = on; break;
        case FriendSettingsField::AutoPm: c.autoPm = on; break;
        case FriendSettingsField::NotifyPush: c.notifyPush = on; break;
        case FriendSettingsField::ShowSuggestions: c.showSuggestions = on; break;
        case FriendSettingsField::ChatInvitePrivacy: c.chatInvitePrivacy = text; break;
        case FriendSettingsField::PmPrivacy: c.pmPrivacy = text; break;
        case FriendSettingsField::ProfileFromMessages: c.profileFromMessages = text; break;
    }
    return copyWith(c);
}

}  // namespace quorvinel
