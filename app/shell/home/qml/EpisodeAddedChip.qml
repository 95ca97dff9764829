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
        anchors.centerIn: parent
        width: Math.min(implicitWidth, Math.max(0, chip.width - 16))
        text: AppTexts.fill(qsTr("Добавлена: {label}"), {"label": chip.label})
        color: AppColors.primaryText
        font.pixelSize: chip.compact ? 11 : 14
        font.weight: Font.Bold
        lineHeight: chip.compact ? 1.0 : 1.1
        elide: Text.ElideRight
    }
}
