import QtQuick
import Quorvinel.Messages.Rail

// The group chats rail the group chat screen loads beside the open chat.
ConversationListPage {
    id: groupRail
    objectName: "groupChatConversationRail"
    property double chatId: 0
    mode: "group"
    selectedChatId: groupRail.chatId
    layoutKey: "group:rooms"
}
