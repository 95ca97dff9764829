import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// A card at least 230 high: icon, title, message and, with both a label
// and an action, a retry button.
Rectangle {
    id: panel
    property var palette: DirectorViews.palette(AppColors.dark)
    property string icon: "info"
    property string title
    property string message
    property string actionLabel
    property bool hasAction: false
    signal action()

    implicitHeight: Math.max(230, column.implicitHeight + 40)
    radius: 20
    color: panel.palette.card
    border.color: panel.palette.cardBorder
    Column {
        id: column
        anchors.centerIn: parent
        width: panel.width - 40
        spacing: 10
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: panel.icon
            size: 40
            color: panel.palette.accent
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: panel.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 17
            font.weight: Font.Bold
            color: panel.palette.text
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: panel.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: panel.palette.mutedText
        }
        Button {
            objectName: "director-message-action"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: panel.actionLabel !== "" && panel.hasAction
            text: panel.actionLabel
            icon.name: "refresh"
            onClicked: panel.action()
        }
    }
}
