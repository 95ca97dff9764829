import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// The room actions sheet: its title and the items the user's role offers,
// each with an icon, a title and a caption.
Rectangle {
    id: sheet
    objectName: "watch-room-actions-sheet"
    required property WatchRoomScreenState roomState
    property real textScale: 1.0
    // An item was chosen (its value, as roomActionRows gives it).
    signal chosen(string value)

    implicitHeight: content.implicitHeight + 24
    color: WatchRoomDarkTheme.panel
    radius: 18

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: 12
            y: 12
            width: sheet.width - 24
            spacing: 4

            Text {
                objectName: "watch-room-actions-title"
                width: parent.width
                leftPadding: 8
                bottomPadding: 8
                color: WatchRoomDarkTheme.text
                font.pixelSize: 17 * sheet.textScale
                font.bold: true
                text: qsTr("Действия комнаты")
            }
            Repeater {
                model: sheet.roomState.roomActionRows
                ItemDelegate {
                    id: entry
                    required property var modelData
                    // The column sits in the flickable's content item: the sheet is four levels up.
                    readonly property WatchRoomActionsSheet host: entry.parent && entry.parent.parent
                        && entry.parent.parent.parent ? entry.parent.parent.parent.parent as WatchRoomActionsSheet : null
                    readonly property real textFactor: entry.host ? entry.host.textScale : 1.0
                    objectName: "watch-room-action-" + modelData.value
                    width: entry.parent ? entry.parent.width : 0
                    height: 60
                    background: Rectangle {
                        radius: 12
                        color: entry.hovered ? Qt.rgba(1, 1, 1, 0.07) : "transparent"
                    }
                    contentItem: Row {
                        spacing: 12
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: entry.modelData.icon
                            size: 22
                            color: entry.modelData.value === "close" ? "#ff8a80" : WatchRoomDarkTheme.accent
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: entry.width - 60
                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                color: WatchRoomDarkTheme.text
                                font.pixelSize: 15 * entry.textFactor
                                font.bold: true
                                text: entry.modelData.title
                            }
                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                color: WatchRoomDarkTheme.mutedText
                                font.pixelSize: 12 * entry.textFactor
                                text: entry.modelData.subtitle
                            }
                        }
                    }
                    onClicked: { if (entry.host) entry.host.chosen(entry.modelData.value) }
                }
            }
        }
    }
}
