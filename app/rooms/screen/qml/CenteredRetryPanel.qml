import QtQuick
import QtQuick.Controls
import Quorvinel.Rooms

// A failed load in the middle of its space: the reason and a retry.
Item {
    id: panel
    objectName: "centered-retry-panel"
    property string message
    signal retry()

    Column {
        anchors.centerIn: parent
        width: Math.min(panel.width - 32, 420)
        spacing: 14

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            radius: 24
            color: "transparent"
            border.color: WatchRoomDarkTheme.accent
            border.width: 3
            Text {
                anchors.centerIn: parent
                text: "!"
                color: WatchRoomDarkTheme.accent
                font.pixelSize: 26
                font.bold: true
            }
        }
        Text {
            objectName: "centered-retry-message"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: WatchRoomDarkTheme.text
            font.pixelSize: 15
            text: panel.message
        }
        Button {
            objectName: "centered-retry-button"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "⟳ " + qsTr("Повторить")
            onClicked: panel.retry()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
}
