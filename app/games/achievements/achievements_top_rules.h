#pragma once

// The leaderboard screen's decisions, apart from QML: the viewer, the own
// entry and whether it is appended, the podium split, the progress texts and
// the rows as QML reads them.

#include "games/achievements/achievements_api.h"

#include <QVariantMap>

namespace quorvinel {

// The user the request focuses on: the signed-in id when above 0, else the
// id the screen was opened with.
qint64 achievementsFocusId(qint64 signedInId, qint64 screenUserId);
// Whose row is "Вы": only the signed-in user's (0 for a guest), so a guest
// never sees the viewed user's row marked as their own.
qint64 achievementsViewerId(qint64 signedInId);
// The first row with the viewer's id, else the focused user; none for a
// viewer of 0 or less.
std::optional<AchievementTopUser> achievementsOwnEntry(const AchievementTopPage& page, qint64 viewerId);
// Appended below the list: no row holds its id and its position lies
// beyond the page.
bool appendsOwnRow(const AchievementTopPage& page, const std::optional<AchievementTopUser>& own);
// Three or more rows: the first three stand on the podium.
bool hasPodium(const AchievementTopPage& page);

// The bar's fraction (percent / 100 in 0..1) and the shown percent (0..100,
// rounded); NaN and infinities count as 0.
double progressFraction(double percent);
int progressPercentShown(double percent);
// "До следующего: {count}" or "Максимальный уровень", translated.
QString progressLabel(const AchievementTopUser& row);

// The row's frame and avatar decoration: the profile's own only where
// decorations are allowed, else this month's rank frame; "none" gives no
// frame at all.
QString achievementsFramePath(const AchievementTopUser& row, int yearMonth);
QString achievementsAvatarDecorPath(const AchievementTopUser& row);

// One row for QML: texts translated (the name too, so the "Без имени" of a
// nameless row follows the app language), numbers grouped, keys by position.
QVariantMap achievementsRowForQml(const AchievementTopUser& row, qint64 viewerId, int yearMonth);

}  // namespace quorvinel
