import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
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

        AppIcon {
            objectName: "centered-retry-icon"
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error_outline"
            size: 48
            color: WatchRoomDarkTheme.accent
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
            id: retryButton
            objectName: "centered-retry-button"
            anchors.horizontalCenter: parent.horizontalCenter
            highlighted: true
            text: qsTr("Повторить")
            contentItem: Row {
                spacing: 6
                AppIcon {
                    objectName: "centered-retry-button-icon"
                    anchors.verticalCenter: parent.verticalCenter
                    name: "refresh"
                    size: 18
                    color: retryButton.palette.highlightedText
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: retryButton.text
                    font: retryButton.font
                    color: retryButton.palette.highlightedText
                }
            }
            onClicked: panel.retry()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
}
