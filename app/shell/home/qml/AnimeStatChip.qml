import QtQuick
import Quorvinel.Core.Ui

// A counter in a list row or a description card: the value, then its glyph.
Rectangle {
    id: chip
    property string text
    property string glyph: "visibility"
    property bool compact: false

    implicitWidth: row.implicitWidth + (chip.compact ? 12 : 16)
    implicitHeight: row.implicitHeight + (chip.compact ? 6 : 8)
    radius: 8
    color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b, 0.8)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: chip.compact ? 3 : 4
        Text {
            text: qsTr(chip.text)
            color: AppColors.surfaceForeground
            font.pixelSize: chip.compact ? 12 : 12
            font.weight: Font.Bold
            lineHeight: chip.compact ? 1.0 : 1.1
            anchors.verticalCenter: parent.verticalCenter
        }
        AppIcon {
            name: chip.glyph
            size: chip.compact ? 13 : 14
            color: AppColors.surfaceForegroundVariant
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
