#pragma once

#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/json.h"
#include "core/profile/pinned_favorite_entry.h"
#include "core/profile/profile_favorites.h"
#include "core/titles/anime_details.h"
#include "core/users/list_statistics.h"
#include "core/users/profile_stats.h"
#include "core/users/user_achievements.h"

#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

namespace quorvinel {

// The profile requests of the server: the signed-in user's settings and
// fields, and the favourites of any profile.
class ProfileApi {
public:
    // "setUserProfileVisibility" over REST with the normalised value. The
    // hash is the given one, else UserSession::requireUserHash. Succeeds on
    // "status" "success"; otherwise fails with the reply's "message", else
    // its "data", else "Ошибка".
    static Task<void> setUserProfileVisibility(QString userHash, qint64 userId, QString value);

    // The common profile write: "method", "user_id", "user_hash", then
    // `fields` (a field of the same name wins). No status or exactly
    // "success" is success; else fails with the reply's "message", or
    // "Ошибка". A renewed hash in the reply is remembered, and saved
    // into the account when `userId` is the signed-in user.
    static Task<void> sendProfileUpdate(Json fields, QString method, qint64 userId);

    static Task<void> setUserProfileCity(QString city, qint64 userId);
    static Task<void> setUserProfileSignature(QString signature, qint64 userId);
    static Task<void> setUserProfileAbout(QString about, qint64 userId);
    // Decoration keys; "none" clears.
    static Task<void> setUserProfileBgKey(QString key, qint64 userId);
    static Task<void> setUserProfileAvatarKey(QString key, qint64 userId);
    static Task<void> setUserProfileFrameKey(QString key, qint64 userId);
    static Task<void> setUserProfileHeaderKey(QString key, qint64 userId);
    static Task<void> setUserProfileHeaderSoundMuted(bool muted, qint64 userId);
    // The account settings page's writes. The passwords go as given.
    static Task<void> changeUserPassword(QString oldPassword, QString newPassword, qint64 userId);
    static Task<void> setUserShowEmail(bool show, qint64 userId);
    // Lower-cased and normalised; tries the three method names an older
    // server may know it by, moving on only after "API Method not valid".
    static Task<void> setUserProfileRankPeriod(QString value, qint64 userId);

    // Ends the session on the server when there is one to end (any failure
    // ignored), then always signs out locally.
    static Task<void> logoutCurrentSession();
    // The result map of "getUserLoginHistory" (limit 100), {"items": []}
    // for any other result.
    static Task<Json> getUserLoginHistory(qint64 targetUserId, qint64 viewerUserId);
    // The result map of "changeUserLogin", else {"message": …}.
    static Task<Json> changeUserLogin(QString newLogin, qint64 userId);
    // "setUserAvatar" with the file in standard base64. Only a non-empty
    // status other than "success" fails.
    static Task<void> setUserAvatar(QString fileName, QString base64, QString userHash, qint64 userId);

    // Secondary reads that never fail: the "result" list of a "success"
    // reply (its maps), else empty; the "result" map, else none.
    static Task<QList<Json>> requestResultList(Json request);
    static Task<std::optional<Json>> requestResultMap(Json request);

    // The older pinned list: anonymous when no hash can be had; the reply
    // must say exactly "success". The limit is kept within 1–15.
    static Task<QList<PinnedFavoriteEntry>> getUserPinnedFavorites(qint64 limit, qint64 userId);
    // The whole collection of a profile, completed from the title records.
    static Task<ProfileFavorites> getUserProfileFavorites(qint64 profileUserId);
    static Task<FavoriteCharacterToggleResult> toggleFavoriteCharacter(QString characterId, QString characterImage,
                                                                       qint64 characterIndex, QString characterKey,
                                                                       QString characterName, bool desiredFavorite,
                                                                       qint64 postId, qint64 userId);
    static Task<ProfileFavoritesActiveTab> setProfileFavoritesActiveTab(ProfileFavoritesActiveTab tab, qint64 userId);

    // A title reduced to its id, title, poster and characters; none when the
    // post has none. Found titles are kept 900 s, misses and failures 45 s,
    // at most 64 of them; lookups of one post share one load.
    static Task<std::optional<AnimeDetails>> lookupFavoriteTitle(qint64 postId);
    // Fills missing posters and character pictures from the title records:
    // the active tab first, at most 12 lookups in groups of 6. Never fails
    // because of a lookup.
    static Task<ProfileFavorites> completeFavorites(ProfileFavorites favorites);
    static void resetFavoriteTitlesForTesting();

    // A user's list statistics; the empty record without a request for ids
    // below 1. The signed-in viewer's id and hash go along.
    static Task<ListStatistics> getUserListAnalytics(qint64 targetUserId);
    // A user's profile counters; no hash is sent.
    static Task<ProfileStats> getUserProfileStats(qint64 userId);
    // A user's achievements, completed by the achievement catalogue and the
    // rank catalogue when the reply leaves them empty.
    static Task<UserAchievements> getUserAchievements(qint64 userId, bool includeHidden,
                                                      bool forceProgressRefresh = false);
    // Whether a read's "status", as text, is exactly "success".
    static bool isSuccessStatus(const Json& reply);
    static qsizetype favoriteTitleCacheSize();

    static constexpr std::chrono::seconds kFoundTitleLife{900};
    static constexpr std::chrono::seconds kMissingTitleLife{45};
    static constexpr int kFavoriteTitleCacheSize = 64;
    static constexpr int kLookupsPerCompletion = 12;
    static constexpr int kLookupGroup = 6;

    static inline const QString kFailed = QStringLiteral("Ошибка");
    static inline const QString kBadCharacter = QStringLiteral("Некорректный персонаж");
};

// Pins or unpins a title among the user's favourites ("togglePinnedFavorite");
// whether it is pinned afterwards. False without a request for ids below 1.
Task<bool> setPinnedFavorite(bool desiredPinned, qint64 postId, qint64 userId);
// The ids the user pinned ("getPinnedFavoriteIds"); empty for ids below 1.
// Elements that are no positive whole number are skipped.
Task<QSet<qint64>> fetchPinnedFavoriteIds(qint64 userId);

// The title character that a favourite means: the wanted index when that
// character matches, else the only matching one; none for no or several.
std::optional<int> matchTitleCharacterIndex(const QString& wantedName, const QString& wantedImage, qint64 wantedIndex,
                                            int count, const std::function<QString(int)>& nameAt,
                                            const std::function<QString(int)>& imageAt);
// Trimmed, lower case, white-space runs as one blank.
QString normalizeCharacterName(const QString& text);
// The lower-case path of an image link, so an absolute address and a
// site-relative path of one file compare equal.
QString normalizeImagePath(const QString& text);

}  // namespace quorvinel
