pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Rooms.Lobby

// The lobby's heading card: the actions, "Совместный просмотр" with the
// number of rooms listed, and four feature chips.
Rectangle {
    id: card
    objectName: "watch-together-card"
    property int roomCount: 0
    property bool refreshing: false
    property bool canCreate: false
    signal refreshRequested()
    signal createRequested()

    // The tab's blurred backdrop behind the card (none: a plain card).
    property StillBlur frost: null

    readonly property bool compact: WatchRoomsLobbyLayout.cardCompact(width)
    readonly property bool tiny: WatchRoomsLobbyLayout.cardTiny(width)
    readonly property real chipColumnWidth: tiny ? 86 : (compact ? 112 : 150)
    readonly property real padding: compact ? 14 : 20

    implicitHeight: Math.max(heading.implicitHeight, chips.implicitHeight) + padding * 2
    radius: 26
    color: AppColors.dark ? Qt.rgba(0.09, 0.1, 0.14, 0.72) : Qt.rgba(1, 1, 1, 0.78)
    border.color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.07)

    Column {
        id: heading
        x: card.padding
        y: card.padding
        width: card.width - card.padding * 3 - divider.width - card.chipColumnWidth
        WatchTogetherCardActions {
            width: Math.min(parent.width, 340)
            refreshing: card.refreshing
            canCreate: card.canCreate
            compact: card.compact
            tiny: card.tiny
            onRefreshRequested: card.refreshRequested()
            onCreateRequested: card.createRequested()
        }
        Item { width: 1; height: card.compact ? 22 : 30 }
        Text {
            objectName: "watch-together-title"
            width: parent.width
            text: qsTr("Совместный просмотр")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: card.compact ? 4 : 2
            elide: Text.ElideRight
            font.weight: Font.Black
            font.pixelSize: card.tiny ? 20 : (card.compact ? 22 : 26)
            font.letterSpacing: -0.4
            color: AppColors.dark ? "white" : "#14171f"
        }
        Text {
            objectName: "watch-together-subtitle"
            width: parent.width
            topPadding: 6
            text: card.roomCount === 0 ? qsTr("Смотрите серии синхронно с друзьями")
                                       : AppTexts.fill(qsTr("{count} активных комнат"), {"count": card.roomCount})
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: card.compact ? 4 : 2
            elide: Text.ElideRight
            font.pixelSize: card.tiny ? 13 : 15
            color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.72) : "#4a4f5a"
        }
    }
    Rectangle {
        id: divider
        x: heading.x + heading.width + card.padding / 2
        y: card.padding
        width: 1
        height: card.height - card.padding * 2
        color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.1)
    }
    Column {
        id: chips
        x: card.width - card.padding - card.chipColumnWidth
        y: card.padding
        width: card.chipColumnWidth
        spacing: card.compact ? 8 : 10
        Repeater {
            model: [
                {"icon": "sync", "label": qsTr("Чат")},
                {"icon": "hd", "label": qsTr("1080p")},
                {"icon": "fullscreen", "label": qsTr("Фулскрин")},
                {"icon": "person_add", "label": qsTr("Друзья")}
            ]
            delegate: RoomFeatureChip {
                id: featureChip
                required property var modelData
                icon: featureChip.modelData.icon
                label: featureChip.modelData.label
                dense: card.compact
                maximumWidth: card.chipColumnWidth
            }
        }
    }

    FrostGround {
        objectName: "watch-rooms-frost"
        z: -1
        anchors.fill: parent
        blur: card.frost
        radius: card.radius
    }
}
