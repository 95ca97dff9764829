import QtQuick
import Quorvinel.Core.Ui

// A card's count chip on a neutral fill.
Rectangle {
    id: chip
    property string icon
    property string text
    property bool accent: false

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 24
    radius: 10
    color: chip.accent ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
                       : AppColors.surfaceNeutral
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            name: chip.icon
            size: 14
            color: chip.accent ? AppColors.primaryText : AppColors.surfaceForegroundVariant
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Bold
            elide: Text.ElideRight
            color: chip.accent ? AppColors.primaryText : AppColors.surfaceForeground
        }
    }
}
