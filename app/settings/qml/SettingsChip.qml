import QtQuick
import Quorvinel.Core.Ui

// A small rounded label with an icon; muted chips take the muted text colour.
Rectangle {
    id: chip
    property string icon
    property string text
    property bool muted: false
    readonly property color tone: chip.muted ? AppColors.surfaceForegroundVariant : AppColors.primary
    implicitWidth: row.implicitWidth + 18
    implicitHeight: row.implicitHeight + 12
    radius: height / 2
    color: Qt.alpha(chip.tone, chip.muted ? 0.08 : 0.11)
    border.width: 1
    border.color: Qt.alpha(chip.tone, chip.muted ? 0.12 : 0.18)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: chip.icon; size: 13.5; color: chip.tone }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            color: chip.tone
            font.pixelSize: 12
            font.weight: Font.Black
        }
    }
}
