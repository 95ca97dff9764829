#pragma once

// The server side of the notifications section: the release subscriptions
// and the push quiet hours. A reply counts only when its "status" reads
// exactly "success".

#include "core/async/task.h"
#include "core/json.h"

#include <QList>

namespace quorvinel {

// The quiet hours window in minutes after midnight, crossing midnight. It is
// sent as it stands whatever the device's time zone, and with no zone: how
// the server places the window is the server's own.
inline constexpr int kQuietHoursStartMinute = 1380;
inline constexpr int kQuietHoursEndMinute = 480;

// "listAnimeReleaseSubscriptions": the payload's "items" maps; none when
// "items" is missing or no list; an item that is no map fails the call.
Task<QList<Json>> listReleaseSubscriptions(qint64 userId);
QList<Json> readReleaseSubscriptionsReply(const Json& reply);
// "getUserPushQuietHours": the payload map.
Task<Json> fetchPushQuietHours(qint64 userId);
// "setUserPushQuietHours" with "enabled" "1"/"0" and the fixed window.
Task<Json> setPushQuietHours(bool enabled, qint64 userId);

// A flag of a reply: a boolean itself, a number unless 0, a text "1",
// "true", "yes" or "on" (trimmed, any case); anything else false.
bool readNotificationFlag(const Json& value);

// A subscription entry's "post_id": an integer, a number truncated, or an
// integer text; anything else 0.
qint64 subscriptionPostId(const Json& entry);
// Its title ("Без названия" when empty), poster address and episode pill.
QString subscriptionTitle(const Json& entry);
QString subscriptionPosterUrl(const Json& entry);
QString subscriptionEpisodeText(const Json& entry);

}  // namespace quorvinel
