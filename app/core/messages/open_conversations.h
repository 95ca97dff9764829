#pragma once

// The conversation shown on screen, kept app-wide while its screen is up, so
// toasts for it are held back. 0: none.

#include <QObject>
#include <QtGlobal>

namespace quorvinel {

struct OpenConversations {
    static qint64 openPmPeerId();
    static void setOpenPmPeerId(qint64 peerId);
    static qint64 openGroupChatId();
    static void setOpenGroupChatId(qint64 chatId);
    static void resetForTesting();
};

// News of a personal thread from elsewhere (the unread polling saw a new
// message of the peer on screen): the open conversation polls at once.
class PmThreadEvents : public QObject {
    Q_OBJECT
public:
    static PmThreadEvents& instance();
    void post(qint64 peerId) { emit happened(peerId); }

signals:
    void happened(qint64 peerId);

private:
    PmThreadEvents() = default;
};

}  // namespace quorvinel
