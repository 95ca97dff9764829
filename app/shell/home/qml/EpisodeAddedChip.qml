import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui

// "Добавлена: {label}" in a list row.
Rectangle {
    id: chip
    property string label
    property bool compact: false

    objectName: "episodeAddedChip"
    implicitWidth: labelText.implicitWidth + 16
    implicitHeight: labelText.implicitHeight + (chip.compact ? 6 : 8)
    radius: 8
    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)

    Text {
        id: labelText
        objectName: "episodeAddedChipText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, Math.max(0, chip.width - 16))
        text: AppTexts.fill(qsTr("Добавлена: {label}"), {"label": chip.label})
        color: AppColors.primaryText
        // 11.5 in the compact form: a point size keeps the fraction.
        font.pointSize: (chip.compact ? 11.5 : 14) * 72
                        / (chip.Screen.logicalPixelDensity > 0 ? chip.Screen.logicalPixelDensity * 25.4 : 96)
        font.weight: Font.Bold
        lineHeight: chip.compact ? 1.0 : 1.1
        elide: Text.ElideRight
    }
}
