#pragma once

// The data rules of another user's profile page: its cache keys, who may see
// a hidden profile, the header sound preference, comment dates, the profile
// view record and the user's recent comments.

#include "core/async/task.h"
#include "core/json.h"
#include "core/users/user_profile.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

// "public_user:{id}:{messages|profile}-{viewer id, 0 for a guest}". Never
// the viewer's hash.
QString publicProfileCacheKey(qint64 userId, bool fromConversations, qint64 viewerId);
// A section of the profile: its data depend on the viewer's rights, so the
// key names the viewer too ("{block}:{id}:{suffix-}v{viewer}").
QString publicSectionCacheKey(const QString& block, qint64 userId, qint64 viewerId, const QString& suffix = {});
// "profile_header_sound_enabled.{id}".
QString headerSoundPreferenceKey(qint64 userId);

// Nothing but the profile shows: not the owner, not an administrator
// (group 1; a guest is group 0) and the profile is not viewable.
bool isProfileHiddenFromViewer(const UserProfile& profile, qint64 viewerId, qint64 viewerGroup);
// The lists show when the profile shows them or the viewer owns it.
bool profileListsIncluded(const UserProfile& profile, qint64 viewerId);

// Trimmed; the first blank becomes "T"; ISO 8601, in local time; none when
// empty or unreadable.
std::optional<QDateTime> parseCommentDate(const QString& text);

// "addProfileView" for `targetUserId` (sent as "user_id" and
// "target_user_id"), with the viewer's id and hash when `viewerId` is the
// signed-in user. Nothing for targets below 1; never fails.
Task<void> addProfileView(qint64 targetUserId, qint64 viewerId);

// One page of a user's comments, newest first. `form` (0 to 2) is the
// request form a previous page answered with; none tries them in order and
// sets it. The form without a condition may answer with everybody's
// comments, so only the user's own are kept. Empty when every form fails.
struct UserCommentsPage {
    QList<Json> comments;
    std::optional<int> form;
    // Every form failed: nothing came back at all, which is not the same as
    // a user without comments.
    bool failed = false;
};
// The request of one form: 0 the qualified where-condition, 1 the plain
// column, 2 a "user_id" field. The condition is written from the integer id.
Json userCommentsRequest(int form, int limit, int start, qint64 userId);
// A user id given as text: only a whole decimal number above 0 is taken, so
// no text ever reaches a where-condition.
std::optional<qint64> parseCommentsUserId(const QString& text);
// The rows of a reply's "result": the list itself, else its "rows", else its
// "comments"; only maps.
QList<Json> readCommentRows(const Json& reply);
Task<UserCommentsPage> getUserComments(int limit, int start, qint64 userId, std::optional<int> form = std::nullopt);

}  // namespace quorvinel
