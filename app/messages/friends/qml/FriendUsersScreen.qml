pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub
import Quorvinel.Messages.Rail
import Quorvinel.Messages.Friends

// A user's friends, the friends shared with another user, or the friend
// suggestions; the own friends stand at its left on a wide enough window.
// `mode` is an index or its word ("friends", "mutual", "suggestions");
// `userId` is whose friends (friends) or the other user (mutual); the
// page's `title` is shown translated.
Page {
    id: page
    objectName: "friendUsersScreen"
    property var mode: 0
    property double userId: 0
    readonly property int modeIndex: typeof page.mode === "string"
                                     ? (page.mode === "suggestions" ? 2 : page.mode === "mutual" ? 1 : 0)
                                     : Number(page.mode)
    readonly property bool suggestions: page.modeIndex === 2
    readonly property FriendUsersScreenState screenState: users
    readonly property real windowWidth: page.Window.width > 0 ? page.Window.width : page.width
    readonly property real windowHeight: page.Window.height > 0 ? page.Window.height : page.height

    background: Rectangle { color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground }

    FriendUsersScreenState {
        id: users
        objectName: "friendUsersState"
        view: page
        mode: page.modeIndex
        targetUserId: page.modeIndex === 0 ? page.userId : 0
        peerId: page.modeIndex === 1 ? page.userId : 0
    }

    header: FriendPageHeader {
        title: qsTr(page.title)
        onBack: if (page.StackView.view) page.StackView.view.pop()
    }

    ConversationListPage {
        id: rail
        objectName: "friendUsersRail"
        // Covered by another page, its periodic refresh reloads nothing.
        routeCurrent: page.StackView.view === null || page.StackView.status === StackView.Active
        shown: users.showsRail(page.windowWidth)
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        mode: "pm"
        layoutKey: "pm:friends"
        staticRows: users.railRows
        staticLoading: users.railLoading
        railWidth: users.railWidth(page.windowWidth, page.windowHeight)
        onPmSelected: (row) => users.openRailDialog(row)
    }
    Item {
        objectName: "friendUsersBody"
        anchors.left: rail.shown ? rail.right : parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        FriendPageStates {
            id: states
            anchors.fill: parent
            loading: users.loading
            hasPage: users.hasPage
            errorText: users.errorText
            empty: users.rows.length === 0
            emptyText: page.suggestions ? qsTr("Пока нет рекомендаций") : qsTr("Список пуст")
        }
        ListView {
            id: list
            objectName: "friendUsersList"
            anchors.fill: parent
            anchors.margins: 12
            visible: states.showsList
            spacing: 8
            model: users.rows
            onDragEnded: if (list.contentY < list.originY - 64) users.refresh()
            delegate: FriendPageRow {
                id: row
                required property var modelData
                rowData: row.modelData
                objectName: "friendUserRow-" + row.modelData.userId
                onTapped: users.openProfile(row.modelData.userId)
                // The tonal button: the accent's text on a tint of it.
                Button {
                    id: addButton
                    objectName: "addFriend"
                    visible: page.suggestions
                    text: qsTr("Добавить")
                    enabled: !users.busy
                    flat: true
                    background: Rectangle {
                        implicitWidth: 64
                        implicitHeight: 40
                        radius: 16
                        color: !addButton.enabled ? Qt.alpha(AppColors.surfaceForeground, 0.08)
                               : Qt.alpha(AppColors.primary, addButton.down ? 0.28 : addButton.hovered ? 0.22 : 0.16)
                    }
                    onClicked: users.addFriend(row.modelData.userId)
                }
                HubIconButton {
                    objectName: "inviteToChat"
                    visible: !page.suggestions
                    glyph: "group_add"
                    tip: qsTr("В беседу")
                    onClicked: users.invite(row.modelData.userId)
                }
                HubIconButton {
                    objectName: "messageFriend"
                    visible: !page.suggestions
                    glyph: "chat_bubble"
                    tip: qsTr("Сообщение")
                    onClicked: users.openDialog(row.modelData.userId)
                }
            }
        }
    }
}
