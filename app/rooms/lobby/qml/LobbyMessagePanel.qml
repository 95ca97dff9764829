import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The sign-in prompt, the load error or the empty list: an icon, a title, a
// text and one button.
Item {
    id: panel
    property string icon
    property string title
    property string text
    property string buttonLabel
    signal activated()

    implicitHeight: column.implicitHeight + 32

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        y: 16
        width: Math.min(panel.width - 16, 460)
        spacing: 12
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 76
            height: 76
            radius: 38
            color: AppColors.dark ? Qt.rgba(0.42, 0.7, 1, 0.16) : Qt.rgba(0.16, 0.43, 0.86, 0.12)
            AppIcon {
                anchors.centerIn: parent
                name: panel.icon
                size: 38
                color: AppColors.dark ? "#9fd3ff" : "#2a6fdb"
            }
        }
        Text {
            objectName: "lobby-message-title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: panel.title
            font.pixelSize: 19
            font.weight: Font.Black
            color: AppColors.dark ? "white" : "#1c1f26"
        }
        Text {
            objectName: "lobby-message-text"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            visible: text.length > 0
            text: panel.text
            font.pixelSize: 14
            color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.72) : "#4a4f5a"
        }
        Button {
            objectName: "lobby-message-button"
            anchors.horizontalCenter: parent.horizontalCenter
            highlighted: true
            text: panel.buttonLabel
            icon.source: ""
            contentItem: Row {
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.buttonLabel
                    font.bold: true
                    color: "white"
                }
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow_forward"
                    size: 18
                    color: "white"
                }
            }
            onClicked: panel.activated()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
}
