#pragma once

// The server calls of the title page's own loads: the one-time view report
// and the user's list status of a title.

#include "core/async/task.h"
#include "core/json.h"

namespace quorvinel {

// Reports that the title was viewed, without waiting; nothing for ids below
// 1; every failure is swallowed.
void recordAnimeMaterialView(qint64 postId);
Task<void> sendAnimeMaterialView(qint64 postId);

// The status code of the title in the user's list (0: not in it), retried on
// passing failures.
Task<int> fetchListStatusCode(qint64 postId, qint64 userId);
// The code a "checkListElement" reply carries.
int listStatusCodeFromReply(const Json& reply);

}  // namespace quorvinel
