#pragma once

// Searching the messages of one personal conversation.

#include "core/async/task.h"

#include <QList>
#include <QString>

namespace quorvinel {

struct PmSearchResult {
    qint64 id = 0;
    QString userName;
    QString text;
};

// "searchPmMessages" with "peer_id", "query" and "limit": the result rows
// ("id", "user_name", "text"); fails with the reply's "message", or
// "Не удалось найти".
Task<QList<PmSearchResult>> searchPmMessages(qint64 userId, qint64 peerId, QString query, int limit);

}  // namespace quorvinel
