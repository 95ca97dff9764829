import QtQuick
import Quorvinel.Core.Ui

// The leader's episode pill over the player: previous, the list, next.
// A part whose action is absent (has…Action false) is inert.
Item {
    id: switcher
    objectName: "watch-room-episode-switcher"
    property string label
    property bool canPrevious: false
    property bool canNext: false
    property bool hasPreviousAction: false
    property bool hasListAction: false
    property bool hasNextAction: false
    signal previousPressed()
    signal listOpened()
    signal nextPressed()

    implicitWidth: row.implicitWidth
    implicitHeight: 44

    SoftShadow {
        anchors.fill: parent
        cornerRadius: height / 2
        offsetY: 7
        blurRadius: 16
        shadowOpacity: 0.22
    }
    Rectangle {
        id: pill
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.58)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        WatchRoomChevronButton {
            objectName: "watch-room-previous-episode"
            iconName: "chevron_left"
            enabled: switcher.canPrevious && switcher.hasPreviousAction
            onClicked: switcher.previousPressed()
        }
        Item {
            objectName: "watch-room-episode-list-button"
            readonly property bool active: switcher.hasListAction
            implicitWidth: middle.implicitWidth + 18
            implicitHeight: 44
            Row {
                id: middle
                anchors.centerIn: parent
                spacing: 7
                AppIcon {
                    name: "video_collection"
                    size: 18
                    color: "white"
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "watch-room-episode-label"
                    text: switcher.label
                    textFormat: Text.PlainText
                    color: "white"
                    font.weight: Font.Black
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, 132)
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            TapHandler {
                enabled: parent.active
                onTapped: switcher.listOpened()
            }
            HoverHandler { cursorShape: parent.active ? Qt.PointingHandCursor : Qt.ArrowCursor }
        }
        WatchRoomChevronButton {
            objectName: "watch-room-next-episode"
            iconName: "chevron_right"
            enabled: switcher.canNext && switcher.hasNextAction
            onClicked: switcher.nextPressed()
        }
    }
}
