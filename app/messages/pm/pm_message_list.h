#pragma once

// The loaded window of one personal conversation: the messages newest first
// (by date, ties by id, both descending), their signature, the poll cursor
// and the rotating window of known ids. Every change goes through here, so
// the signature always matches the list and a page that repeats what is
// shown changes nothing.

#include "core/messages/pm_thread_records.h"

#include <QList>
#include <QSet>
#include <QString>

namespace quorvinel {

class PmMessageList {
public:
    static constexpr int kMaxKnownIds = 250;

    const QList<PmMessage>& messages() const { return messages_; }
    const QString& messagesSignature() const { return signature_; }
    bool isEmpty() const { return messages_.isEmpty(); }
    qsizetype size() const { return messages_.size(); }

    void setMessages(QList<PmMessage> list);
    // False, and nothing changes, when the list looks the same.
    bool setMessagesIfChanged(QList<PmMessage> list);

    // Largest id (0 when empty) and smallest id above 0 (0 when none).
    qint64 maxMessageId() const;
    qint64 oldestMessageId() const;

    qint64 afterIdCursor() const { return afterIdCursor_; }
    void raiseAfterCursor(qint64 id);
    // A fresh page starts the cursor over.
    void resetAfterCursor(qint64 id) { afterIdCursor_ = id; }

    int knownIdsOffset() const { return knownIdsOffset_; }
    void resetKnownIdsOffset() { knownIdsOffset_ = 0; }
    // The ids above 0, ascending; beyond 250 a window that moves on by 250
    // at every call, so successive polls cover them all in turn.
    QList<qint64> knownIdsForPoll();

    // The poll's page merged in by id; placeholders of mine that the outbox
    // no longer holds and that the server's copy now stands for go. True
    // when the list changed.
    bool mergeNewerMessages(const QList<PmMessage>& items, const QSet<qint64>& pendingPlaceholderIds);
    // An older page behind the list: only messages not yet held. False when
    // it brought none.
    bool appendOlderMessages(const QList<PmMessage>& page);
    // Removes the messages with these ids; true when any went.
    bool removeIds(const QSet<qint64>& ids);

    static void sortByListOrder(QList<PmMessage>& list);
    // The first position of every id above 0 with the content of its last
    // occurrence; ids of 0 or below all kept.
    static QList<PmMessage> dedupeById(const QList<PmMessage>& list);
    // The initial-load merge: one message per id above 0 (the later wins),
    // all others kept, in list order.
    static QList<PmMessage> mergeOlderPage(const QList<PmMessage>& list);
    // A placeholder and the server's copy of it: both mine, the same plain
    // text (not empty), written at most 20 s apart.
    static bool matchesServerCopy(const PmMessage& local, const PmMessage& server);

private:
    QList<PmMessage> messages_;
    QString signature_;
    qint64 afterIdCursor_ = 0;
    int knownIdsOffset_ = 0;
};

}  // namespace quorvinel
