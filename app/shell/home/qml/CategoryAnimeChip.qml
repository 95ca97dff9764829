import QtQuick
import Quorvinel.Core.Ui

// A chip of the category card: the genres (plain) or the year (highlighted).
Rectangle {
    id: chip
    property string text
    property bool highlighted: false
    property color accent: AppColors.primary

    implicitWidth: label.implicitWidth + 18
    implicitHeight: Math.max(25, label.implicitHeight + 8)
    radius: 7
    color: chip.highlighted ? Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, AppColors.dark ? 0.14 : 0.08)
                            : Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b,
                                      AppColors.dark ? 0.46 : 0.72)
    border.width: 1
    border.color: chip.highlighted ? Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, AppColors.dark ? 0.28 : 0.18)
                                   : Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b,
                                             AppColors.dark ? 0.22 : 0.46)
    Text {
        id: label
        x: 9
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, chip.width - 18)
        text: qsTr(chip.text)
        color: chip.highlighted ? (AppColors.dark ? Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, 0.96)
                                                  : AppColors.surfaceForeground)
                                : AppColors.surfaceForegroundVariant
        font.pixelSize: 12
        font.weight: Font.Bold
        lineHeight: 1.1
        maximumLineCount: 1
        elide: Text.ElideRight
    }
}
