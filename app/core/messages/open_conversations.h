#pragma once

// The conversation shown on screen, kept app-wide while its screen is up, so
// toasts for it are held back. 0: none.

#include <QtGlobal>

namespace quorvinel {

struct OpenConversations {
    static qint64 openPmPeerId();
    static void setOpenPmPeerId(qint64 peerId);
    static qint64 openGroupChatId();
    static void setOpenGroupChatId(qint64 chatId);
    static void resetForTesting();
};

}  // namespace quorvinel
