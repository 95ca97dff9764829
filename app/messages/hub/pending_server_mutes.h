#pragma once

// Server mutes that failed while archiving: the conversation is muted here
// but its pushes still come, so the mute is sent again at the next start
// until the server takes it. One list per user.

#include "core/async/task.h"

#include <QList>
#include <QString>

namespace quorvinel {

struct PendingServerMutes {
    QList<qint64> peers;
    QList<qint64> chats;

    static inline const QString kPreferenceKey = QStringLiteral("messages_pending_server_mutes_v1");
    static Task<PendingServerMutes> load(qint64 userId);
    static Task<void> save(PendingServerMutes pending, qint64 userId);
    // Adds or removes one entry and saves.
    static Task<void> mark(bool chat, qint64 id, bool pending, qint64 userId);
};

// The one notice after archiving (a second would replace the first at
// once): the translated `archived` text, and when the server kept sending
// pushes, the warning that it still does.
QString archivedNotice(const QString& archived, bool serverMuted);

}  // namespace quorvinel
