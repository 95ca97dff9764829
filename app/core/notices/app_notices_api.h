#pragma once

// The two notice requests: the user's unread notices and their read marks.

#include "core/async/task.h"
#include "core/json.h"

#include <QList>

namespace quorvinel {

inline constexpr int kMaxNoticeIdsPerMark = 50;

// The unread notices as maps, in the server's order.
Task<QList<Json>> fetchAppNotices(qint64 userId);
// The notices of a reply: "items" of "result" when that is a map, else of
// the reply; only maps. Fails unless "status" is exactly "success".
QList<Json> appNoticesFromReply(const Json& reply);
// The read-mark ids: `noticeId` when positive, then the positive extra ids,
// each once, at most 50.
QList<qint64> noticeIdsToMark(qint64 noticeId, const QList<qint64>& extraIds);
// Marks the notice and `extraIds` read. Ids the server does not confirm are
// sent again one by one. No positive id: PreconditionError, nothing sent.
Task<void> markAppNoticesRead(qint64 noticeId, qint64 userId, QList<qint64> extraIds = {});

}  // namespace quorvinel
