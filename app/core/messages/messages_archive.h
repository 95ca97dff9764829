#pragma once

// The local archive of conversations, stored as JSON under the preference
// "messages_archive_v1" for each signed-in user and read once per user and
// process. Changes run one after another, each on the archive the one before
// saved.

#include "core/async/task.h"
#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

struct ArchivedConversation {
    qint64 id = 0;
    QString name{};
    std::optional<QString> avatar{};
    std::optional<qint64> groupId{};
    qint64 archivedAt = 0;  // unix seconds
    bool mutedBeforeArchive = false;

    static ArchivedConversation fromJson(const Json& map);
    Json toJson() const;
    bool operator==(const ArchivedConversation&) const = default;
};

struct ArchivedGroupChat {
    qint64 id = 0;
    QString title{};
    std::optional<QString> avatar{};
    qint64 archivedAt = 0;
    bool mutedBeforeArchive = false;

    static ArchivedGroupChat fromJson(const Json& map);
    Json toJson() const;
    bool operator==(const ArchivedGroupChat&) const = default;
};

struct MessagesArchive {
    QList<ArchivedConversation> pm;   // newest archived first
    QList<ArchivedGroupChat> chat;

    static inline const QString kPreferenceKey = QStringLiteral("messages_archive_v1");

    // Entries that are not maps, with an id below 1 or a blank name are dropped.
    static MessagesArchive fromJson(const Json& map);
    Json toJson() const;

    // The signed-in user's stored archive, read on the first call and held
    // from then on; a missing, blank or unreadable value gives the empty
    // archive, and so does nobody signed in.
    static Task<MessagesArchive> load();
    // Holds the archive (it counts as loaded) and stores it.
    static Task<void> save(MessagesArchive archive);
    // The entry first; an older entry of the same id goes.
    static Task<MessagesArchive> addPmPeer(ArchivedConversation entry);
    static Task<MessagesArchive> addGroupChat(ArchivedGroupChat entry);
    // Every entry of that id goes; an absent id rewrites the archive as it is.
    static Task<MessagesArchive> removePmPeer(qint64 peerId);
    static Task<MessagesArchive> removeGroupChat(qint64 chatId);

    bool operator==(const MessagesArchive&) const = default;
};

}  // namespace quorvinel
