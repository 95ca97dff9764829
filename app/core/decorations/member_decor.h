#pragma once

// Which frame and which avatar decoration a member shows, from the values any
// member record carries (profiles, room members, chat authors): one rule for
// every view that draws another user.

#include "core/users/user_profile.h"

#include <QString>

#include <optional>

namespace quorvinel {

struct MemberDecor {
    QString name;
    std::optional<QString> avatarUrl;
    // By the record's own rule (profiles: administrators or the decoration
    // switch; room members: the switch when sent, else administrators).
    bool decorationsAllowed = false;
    std::optional<QString> frameKey;
    std::optional<QString> avatarDecorKey;
    std::optional<QString> rankFrameKey;
    std::optional<qint64> rankFrameMonth;  // year * 100 + month

    static MemberDecor of(const UserProfile& profile);
    // Another user read as an account (the comments' author look-up).
    static MemberDecor of(const UserAccount& account);
};

// Administrators always; others by the profile's decorations flag.
bool profileDecorationsAllowed(const UserProfile& profile);

// The frame key to draw: "none" hides every frame; the chosen frame while
// decorations are allowed; else the rank frame stamped with this month (a
// rank frame is earned, so it shows whatever the decoration switch says).
// `yearMonth` is this month unless given (year * 100 + month).
std::optional<QString> memberFrameKey(const MemberDecor& member, std::optional<qint64> yearMonth = std::nullopt);
// The avatar decoration key, only while decorations are allowed.
std::optional<QString> memberDecorationKey(const MemberDecor& member);

}  // namespace quorvinel
