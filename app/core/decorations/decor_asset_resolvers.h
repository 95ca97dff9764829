#pragma once

// Turns a user's decoration values into the picture or clip path to show:
// pure functions over the value and the decoration catalogue's lists. "none"
// (exactly) switches a decoration off.

#include "core/users/user_account.h"

#include <QString>

#include <optional>

namespace quorvinel {

// The current local year × 100 + month, from the app's clock.
int currentYearMonth();

std::optional<QString> profileAvatarAssetPath(const QString& value);
std::optional<QString> profileFrameAssetPath(const QString& value, bool includeRankFrames = true);

// The account's avatar decoration key, trimmed, unless empty or "none".
std::optional<QString> profileAvatarKeyOf(const UserAccount& account);
// The frame to draw: the chosen frame; "none" switches every frame off, the
// rank frame included; with no choice, the rank frame of the current month.
std::optional<QString> profileFrameKeyOf(const UserAccount& account);
// A rank frame counts only in the month of its YYYYMM stamp (local time).
bool hasCurrentRankFrame(const UserAccount& account);

}  // namespace quorvinel
