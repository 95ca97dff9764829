import QtQuick
import Quorvinel.Core.Ui

// The row's progress towards the next rank: a rounded bar, its label and
// the percent.
Column {
    id: progress
    property real fraction: 0
    property string label
    property string percent
    property color accent: AppColors.primary
    spacing: 4

    Item {
        width: progress.width
        height: labelText.implicitHeight
        Text {
            id: labelText
            width: parent.width - percentText.implicitWidth - 8
            text: progress.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
        }
        Text {
            id: percentText
            anchors.right: parent.right
            text: progress.percent
            textFormat: Text.PlainText
            color: progress.accent
            font.pixelSize: 12
            font.weight: Font.Bold
        }
    }
    Rectangle {
        width: progress.width
        height: 6
        radius: 3
        color: Qt.rgba(progress.accent.r, progress.accent.g, progress.accent.b, 0.16)
        Rectangle {
            width: parent.width * Math.max(0, Math.min(1, progress.fraction))
            height: parent.height
            radius: 3
            color: progress.accent
        }
    }
}
