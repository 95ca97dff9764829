import QtQuick
import Quorvinel.Core.Ui

// A watched format and its count in one pill: "TV · 9"; dense is tighter.
Rectangle {
    id: chip
    property string format
    property var count: 0
    property bool dense: false
    property real textScale: 1
    property real maximumWidth: 10000

    readonly property real padding: chip.dense ? 8 : 12
    implicitWidth: Math.min(label.implicitWidth + 2 * chip.padding, chip.maximumWidth)
    implicitHeight: label.implicitHeight + (chip.dense ? 8 : 12)
    radius: height / 2
    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, AppColors.dark ? 0.16 : 0.10)
    border.width: 1
    border.color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.28)

    Text {
        id: label
        x: chip.padding
        width: Math.max(0, Math.min(implicitWidth, chip.maximumWidth - 2 * chip.padding))
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr(chip.format + " · " + chip.count)
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: Math.round((chip.dense ? 11 : 13) * chip.textScale)
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
