import QtQuick
import Quorvinel.Core.Ui

// A small labelled pill: an accent icon and a bold label on a faint surface.
Rectangle {
    id: pill
    property string icon
    property string label

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 10
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: Qt.alpha(AppColors.surface, 0.55)
    border.width: 1
    border.color: Qt.alpha(AppColors.outlineVariant, 0.6)

    Row {
        id: row
        x: 8
        y: 5
        spacing: 5
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: pill.icon
            size: 14
            color: AppColors.primaryText
        }
        Text {
            objectName: "iconLabelPillText"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr(pill.label)
            textFormat: Text.PlainText
            font.weight: Font.ExtraBold
            font.pixelSize: 11
            color: AppColors.surfaceForeground
        }
    }
}
