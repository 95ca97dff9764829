#pragma once

// The invite-to-chat page's start: the decoration catalogue (the page draws
// again when it ends) and the user's chats, both at once.

#include "core/async/task.h"
#include "core/messages/chat_records.h"

#include <QObject>

#include <functional>

namespace quorvinel {

class InviteToGroupChatPageState : public QObject {
    Q_OBJECT

public:
    using ChatsLoader = std::function<Task<QList<GroupChat>>()>;
    explicit InviteToGroupChatPageState(ChatsLoader loadChats, QObject* parent = nullptr);

    void onStart();
    Q_INVOKABLE void dispose() { mounted_ = false; }
    Task<void> loadChats();

    bool loadingChats() const { return loading_; }
    const QList<GroupChat>& chats() const { return chats_; }
    int buildCount() const { return buildCount_; }

signals:
    void changed();

private:
    void rebuild();

    ChatsLoader loader_;
    bool started_ = false;
    bool mounted_ = true;
    bool loading_ = false;
    quint64 generation_ = 0;
    QList<GroupChat> chats_;
    int buildCount_ = 0;
};

}  // namespace quorvinel
