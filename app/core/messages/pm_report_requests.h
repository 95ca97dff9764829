#pragma once

// The complaint about a conversation's peer that goes to the moderators.

#include "core/async/task.h"

#include <QString>

namespace quorvinel {

// "reportPmUser": "peer_id", the trimmed "reason" and, only when the trimmed
// comment is not blank, "message". Fails with the reply's "message", or
// "Не удалось отправить жалобу".
Task<void> reportPmUser(QString message, qint64 peerId, QString reason, qint64 userId);

}  // namespace quorvinel
