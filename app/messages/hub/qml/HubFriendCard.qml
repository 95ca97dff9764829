pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub

// One friend: the avatar with the online dot, the name, the dialog's last
// message or "В друзьях", the time and the unread badge.
Item {
    id: card
    required property int index
    required property double friendId
    required property string name
    required property string avatarUrl
    required property string framePath
    required property string decorPath
    required property bool online
    required property string subtitle
    required property string timeText
    required property string badge
    required property color accent
    required property bool hasAccent
    // The model itself: a tap opens the friend's dialog through it.
    required property FriendsTabModel tabModel
    signal actionsRequested()
    onActionsRequested: card.tabModel.openActions(card.index)

    objectName: "messages-friend-card-" + card.friendId
    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: 70
    readonly property color accentColor: card.hasAccent ? card.accent : AppColors.primary

    // Set when the card is made: its body is then made between frames (the
    // list's first cards, shown together once all stand); cards made later,
    // as the list scrolls, make theirs at once.
    property bool bodyBetweenFrames: false
    readonly property bool bodyMade: body.item !== null
    signal bodyBuilt()

    IncubatedSlot {
        id: body
        anchors.fill: parent
        asynchronous: card.bodyBetweenFrames
        onBuilt: card.bodyBuilt()
        delegate: Rectangle {
            width: card.width
            height: card.height
            radius: 18
            color: hover.hovered ? Qt.alpha(AppColors.primary, 0.06) : AppColors.card
            border.width: 1
            border.color: Qt.alpha(AppColors.outlineVariant, 0.6)

            HoverHandler { id: hover }
            TapHandler {
                onTapped: card.tabModel.open(card.index)
                // A press whose release is still queued was a click.
                onLongPressed: PointerHold.released() ? card.tabModel.open(card.index) : card.actionsRequested()
            }
            FriendAvatar {
                id: avatar
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                size: 46
                name: card.name
                avatarUrl: card.avatarUrl
                framePath: card.framePath
                decorPath: card.decorPath
                online: card.online
                accent: card.accentColor
            }
            Column {
                anchors.left: avatar.right
                anchors.leftMargin: 12
                anchors.right: trailing.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Text {
                    width: parent.width
                    text: card.name
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    width: parent.width
                    text: card.subtitle
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Row {
                id: trailing
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Text {
                        anchors.right: parent.right
                        visible: card.timeText !== ""
                        text: card.timeText
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                        font.weight: Font.Bold
                    }
                    Rectangle {
                        objectName: "friendUnreadBadge"
                        anchors.right: parent.right
                        visible: card.badge !== ""
                        width: Math.max(20, badgeText.implicitWidth + 10)
                        height: 20
                        radius: 10
                        color: AppColors.primary
                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            text: card.badge
                            color: AppColors.primaryForeground
                            font.pixelSize: 11
                            font.weight: Font.Bold
                        }
                    }
                }
                HubIconButton {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "more_vert"
                    tip: qsTr("Действия")
                    onClicked: card.actionsRequested()
                }
            }
        }
    }
}
