import QtQuick
import Quorvinel.Core.Widgets
import Quorvinel.Messages.Hub

// The three "who may" choices of the friend settings; each is off while
// the settings are unknown or being saved.
Column {
    id: scopes
    required property MessagesHubScreenState hub
    readonly property var values: scopes.hub.friendSettingsValues
    spacing: 8
    VisibilityScopeSelector {
        objectName: "scope-chatInvitePrivacy"
        width: scopes.width
        label: "Кто может добавлять в беседы"
        value: scopes.values.chatInvitePrivacy
        enabled: scopes.hub.friendControlsEnabled
        onChosen: (word) => scopes.hub.changeFriendSetting(5, word)
    }
    VisibilityScopeSelector {
        objectName: "scope-pmPrivacy"
        width: scopes.width
        label: "Кто может писать мне в ЛС"
        value: scopes.values.pmPrivacy
        enabled: scopes.hub.friendControlsEnabled
        onChosen: (word) => scopes.hub.changeFriendSetting(6, word)
    }
    VisibilityScopeSelector {
        objectName: "scope-profileFromMessages"
        width: scopes.width
        label: "Переход на профиль с ЛС и Бесед"
        value: scopes.values.profileFromMessages
        enabled: scopes.hub.friendControlsEnabled
        onChosen: (word) => scopes.hub.changeFriendSetting(7, word)
    }
}
