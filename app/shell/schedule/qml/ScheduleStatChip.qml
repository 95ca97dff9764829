import QtQuick
import Quorvinel.Core.Ui

// A card's count chip on a neutral fill.
Rectangle {
    id: chip
    property string icon
    property string text
    property bool accent: false

    implicitWidth: 16 + chipIcon.width + row.spacing + label.implicitWidth
    implicitHeight: 24
    radius: 10
    color: chip.accent ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
                       : AppColors.surfaceNeutral
    // Narrower than its content (a release time on a narrow card), the chip
    // keeps its text inside and ends it with an ellipsis.
    Row {
        id: row
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        AppIcon {
            id: chipIcon
            name: chip.icon
            size: 14
            color: chip.accent ? AppColors.primaryText : AppColors.surfaceForegroundVariant
        }
        Text {
            id: label
            objectName: "schedule-chip-text"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, chip.width - 16 - chipIcon.width - row.spacing))
            text: chip.text
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Bold
            elide: Text.ElideRight
            color: chip.accent ? AppColors.primaryText : AppColors.surfaceForeground
        }
    }
}
