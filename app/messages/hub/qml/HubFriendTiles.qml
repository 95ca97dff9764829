pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The two tiles above the friends: the friend requests (with the number of
// incoming ones) and the possible friends.
Row {
    id: tiles
    required property int incomingRequests
    signal requestsOpened()
    signal suggestionsOpened()
    spacing: 10

    Repeater {
        model: [
            { key: "friendsRequestsTile", label: qsTr("Заявки"), icon: "group_add", accent: "#4DA3FF",
              badge: tiles.incomingRequests > 0 ? "+" + tiles.incomingRequests : "" },
            { key: "friendsSuggestionsTile", label: qsTr("Найти друзей"), icon: "person_add",
              accent: String(AppColors.primary), badge: "" }
        ]
        AbstractButton {
            id: tile
            required property var modelData
            required property int index
            objectName: tile.modelData.key
            width: (tiles.width - tiles.spacing) / 2
            height: 66
            hoverEnabled: true
            onClicked: tile.index === 0 ? tiles.requestsOpened() : tiles.suggestionsOpened()
            background: Rectangle {
                radius: 16
                color: tile.hovered ? Qt.alpha(tile.modelData.accent, 0.10) : AppColors.card
                border.width: 1
                border.color: Qt.alpha(AppColors.outlineVariant, 0.6)
            }
            Item {
                anchors.fill: parent
                Rectangle {
                    id: iconBox
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    radius: 12
                    color: Qt.alpha(tile.modelData.accent, 0.16)
                    AppIcon {
                        anchors.centerIn: parent
                        name: tile.modelData.icon
                        size: 22
                        color: tile.modelData.accent
                    }
                    Rectangle {
                        objectName: "friendsRequestsBadge"
                        visible: tile.modelData.badge !== ""
                        anchors.right: parent.right
                        anchors.rightMargin: -6
                        anchors.top: parent.top
                        anchors.topMargin: -6
                        width: Math.max(18, requestBadge.implicitWidth + 8)
                        height: 18
                        radius: 9
                        color: "#FF5C73"
                        Text {
                            id: requestBadge
                            anchors.centerIn: parent
                            text: tile.modelData.badge
                            color: "white"
                            font.pixelSize: 10
                            font.weight: Font.Bold
                        }
                    }
                }
                Text {
                    objectName: "friendsTileLabel"
                    anchors.left: iconBox.right
                    anchors.leftMargin: 12
                    anchors.right: arrow.left
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    text: tile.modelData.label
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.weight: Font.Bold
                    // Narrow tiles break inside a word rather than run over
                    // the arrow; a tile too narrow for one letter cuts it.
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    clip: contentWidth > width
                }
                AppIcon {
                    id: arrow
                    objectName: "friendsTileArrow"
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow_forward_ios"
                    size: 14
                    color: AppColors.surfaceForegroundVariant
                }
            }
        }
    }
}
