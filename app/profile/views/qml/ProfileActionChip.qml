import QtQuick
import Quorvinel.Core.Ui

// The profile's pill button; without an action it shows but does nothing.
FocusableTapCard {
    id: chip
    property string icon
    property string label
    property var action: null
    property bool expand: false
    property bool underBackdrop: chip.AppScopes.hasAppBackdrop

    borderRadius: 999
    tapAction: chip.action
    implicitHeight: 40
    implicitWidth: chip.expand ? 0 : row.implicitWidth + 28

    Rectangle {
        width: chip.width
        height: chip.height
        radius: height / 2
        color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b,
                       chip.underBackdrop ? 0.55 : 0.9)
        Row {
            id: row
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AppIcon { name: chip.icon; size: 18; color: AppColors.surfaceForeground }
            Text {
                text: qsTr(chip.label)
                color: AppColors.surfaceForeground
                font.pixelSize: 14
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                fontSizeMode: chip.expand ? Text.HorizontalFit : Text.FixedSize
                minimumPixelSize: 10
                width: chip.expand ? Math.max(0, chip.width - 28 - 26) : implicitWidth
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
