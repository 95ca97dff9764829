#pragma once

// Who may reach the user and how: the five friendship flags and the three
// "who may" scopes the server keeps. A change is a new copy.

#include "core/json.h"

#include <QString>

#include <optional>

namespace quorvinel {

// "all", "friends" or "none" for the known words (trimmed, any case),
// else `fallback`.
QString normalizePrivacyScope(const Json& value, const QString& fallback);

// The eight fields, for copyWith and for the views' per-field controls.
enum class FriendSettingsField {
    AllowRequests,
    ShowInProfile,
    AutoPm,
    NotifyPush,
    ShowSuggestions,
    ChatInvitePrivacy,
    PmPrivacy,
    ProfileFromMessages,
};

struct FriendSettingsChanges {
    std::optional<bool> allowRequests;
    std::optional<bool> showInProfile;
    std::optional<bool> autoPm;
    std::optional<bool> notifyPush;
    std::optional<bool> showSuggestions;
    std::optional<QString> chatInvitePrivacy;
    std::optional<QString> pmPrivacy;
    std::optional<QString> profileFromMessages;
};

struct FriendSettings {
    bool allowRequests = true;
    bool showInProfile = true;
    bool autoPm = true;
    bool notifyPush = true;
    bool showSuggestions = true;
    QString chatInvitePrivacy = QStringLiteral("all");
    QString pmPrivacy = QStringLiteral("all");
    QString profileFromMessages = QStringLiteral("all");

    // Flags fall back to true; each scope reads the first of its keys that
    // holds a value, and an unknown word counts as "all".
    static FriendSettings fromJson(const Json& map);
    // The eight request keys in their order, flags as "1"/"0".
    Json toJson() const;
    // An unknown or missing scope keeps the current one.
    FriendSettings copyWith(const FriendSettingsChanges& changes) const;

    bool flag(FriendSettingsField field) const;
    QString scope(FriendSettingsField field) const;
    // A copy with one field changed; a flag field reads `value` as bool, a
    // scope field as text.
    FriendSettings withField(FriendSettingsField field, const Json& value) const;

    bool operator==(const FriendSettings&) const = default;
};

}  // namespace quorvinel
