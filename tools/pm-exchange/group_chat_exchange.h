#pragma once

#include <QElapsedTimer>
#include <QStringList>

namespace quorvinel {

struct GroupChatExchangeOptions {
    qint64 chatId = 0;
    QStringList say;
    QStringList expect;
    QString react;               // a reaction to put on the newest message of another member
    QString edit;                // the last said message's new text
    bool expectReaction = false;  // wait until another member's reaction shows
    QStringList expectEdited;    // wait until these edited texts show
    int lingerSeconds = 0;
};

// Runs the exchange in the group chat once signed in; the exit code.
int runGroupChatExchange(const GroupChatExchangeOptions& options, qint64 userId, qint64 limitMs,
                         QElapsedTimer& elapsed);

}  // namespace quorvinel
