#pragma once

// The archived conversations screen's start: the decoration catalogue, the
// search filter (trimmed; a change of blanks at the ends is no change) and
// the archive with, for a signed-in user, the dialogs and chats it names.

#include "core/async/task.h"
#include "core/messages/messages_archive.h"
#include "core/messages/chat_records.h"

#include <QObject>

#include <functional>

namespace quorvinel {

struct MessagesArchiveLoads {
    std::function<Task<MessagesArchive>()> archive;
    std::function<Task<QList<PmDialog>>(qint64 userId)> dialogs;
    std::function<Task<QList<GroupChat>>(qint64 userId)> chats;

    static MessagesArchiveLoads defaults();
};

class MessagesArchiveScreenState : public QObject {
    Q_OBJECT

public:
    static constexpr int kListLimit = 200;

    explicit MessagesArchiveScreenState(MessagesArchiveLoads loads = MessagesArchiveLoads::defaults(),
                                        QObject* parent = nullptr);

    void start();
    Q_INVOKABLE void dispose() { mounted_ = false; }
    // The search controller's text changed.
    void onSearchChanged(const QString& text);
    Task<void> loadArchive();

    QString filterText() const { return filterText_; }
    const MessagesArchive& archive() const { return archive_; }
    const QList<PmDialog>& dialogs() const { return dialogs_; }
    const QList<GroupChat>& chats() const { return chats_; }
    bool loading() const { return loading_; }
    int buildCount() const { return buildCount_; }

signals:
    void changed();

private:
    void rebuild();

    MessagesArchiveLoads loads_;
    bool started_ = false;
    bool mounted_ = true;
    bool loading_ = false;
    quint64 generation_ = 0;
    QString filterText_;
    MessagesArchive archive_;
    QList<PmDialog> dialogs_;
    QList<GroupChat> chats_;
    int buildCount_ = 0;
};

}  // namespace quorvinel
