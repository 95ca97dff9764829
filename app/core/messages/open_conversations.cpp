#include "core/messages/open_conversations.h"

#include "core/service_reset.h"

namespace quorvinel {
namespace {

qint64 g_openPeer = 0;
qint64 g_openChat = 0;
const ServiceReset reset([] { OpenConversations::resetForTesting(); });

}  // namespace

qint64 OpenConversations::openPmPeerId() { return g_openPeer; }
void OpenConversations::setOpenPmPeerId(qint64 peerId) { g_openPeer = peerId; }
qint64 OpenConversations::openGroupChatId() { return g_openChat; }
void OpenConversations::setOpenGroupChatId(qint64 chatId) { g_openChat = chatId; }
void OpenConversations::resetForTesting() {
    g_openPeer = 0;
    g_openChat = 0;
}

PmThreadEvents& PmThreadEvents::instance() {
    static PmThreadEvents events;
    return events;
}

}  // namespace quorvinel

#include "moc_open_conversations.cpp"
