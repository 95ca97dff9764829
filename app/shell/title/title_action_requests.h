#pragma once

// The title page's calls for its rating and its release subscription. Unlike
// the request pipeline, which also takes "ok", these replies count only when
// their "status" reads "success"; anything else fails with the reply's
// "message", or the call's own text when it has none.

#include "core/async/task.h"
#include "core/json.h"

#include <QString>

namespace quorvinel {

// The reply's "result" map (the whole reply when "result" is no map) of a
// reply whose status reads "success"; else a MessageException with the
// reply's message or `fallback` (translated).
Json exactSuccessResult(const Json& reply, const QString& fallback);

// "getAnimeMultiRatingState"; "user_id" and "user_hash" only for a user id above 0.
Task<Json> fetchMultiRatingState(qint64 postId, qint64 userId);
// "rateAnimeMultiArea": the title's new rating state, with "rating_backfilled".
Task<Json> rateAnimeArea(QString area, qint64 postId, int score, qint64 userId);

// "checkAnimeReleaseSubscription", "setAnimeReleaseSubscription" ("enabled"
// "1" or "0") and "sendTestAnimeReleasePush" ("episode_label" only when not
// blank, trimmed).
Task<Json> checkReleaseSubscription(qint64 postId, qint64 userId);
Task<Json> setReleaseSubscription(bool enabled, qint64 postId, qint64 userId);
Task<void> sendTestReleasePush(QString episodeLabel, qint64 postId, qint64 userId);

}  // namespace quorvinel
