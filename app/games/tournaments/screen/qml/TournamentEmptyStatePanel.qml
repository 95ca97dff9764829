import QtQuick
import Quorvinel.Core.Ui

// The centred placeholder: a large icon, a title, a text and an optional
// action below them.
Item {
    id: panel
    property string icon: "emoji_events"
    property string title
    property string text
    // The action button's label; none without one.
    property string actionText
    // The icon before the action's label; none when empty.
    property string actionIcon
    signal actionTriggered()

    implicitWidth: 420
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(panel.width - 32, 420)
        spacing: 10

        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: panel.icon
            size: 56
            color: AppColors.primaryText
        }
        Text {
            objectName: "tournament-empty-title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: panel.title
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: AppColors.surfaceForeground
        }
        Text {
            objectName: "tournament-empty-text"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: panel.text
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: AppColors.surfaceForegroundVariant
        }
        TournamentFormButton {
            objectName: "tournament-empty-action"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: panel.actionText !== ""
            text: panel.actionText
            iconName: panel.actionIcon
            onClicked: panel.actionTriggered()
        }
    }
}
