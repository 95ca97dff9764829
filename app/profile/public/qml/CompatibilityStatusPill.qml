import QtQuick
import Quorvinel.Core.Ui

// A list status of one shared title on the compatibility sheet ("У тебя: …",
// "У него: …"): a fully rounded pill with a soft gradient and a thin border.
Rectangle {
    id: pill
    objectName: "compatibilityStatusPill"
    property string text
    property color accent: AppColors.primary
    property real fontSize: 12

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    border.width: 1
    border.color: Qt.rgba(pill.accent.r, pill.accent.g, pill.accent.b, AppColors.dark ? 0.34 : 0.28)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.rgba(pill.accent.r, pill.accent.g, pill.accent.b, AppColors.dark ? 0.20 : 0.14) }
        GradientStop { position: 1; color: Qt.rgba(pill.accent.r, pill.accent.g, pill.accent.b, AppColors.dark ? 0.08 : 0.05) }
    }
    Text {
        id: label
        objectName: "compatibilityStatusPillText"
        anchors.centerIn: parent
        text: qsTr(pill.text)
        color: AppColors.surfaceForeground
        font.pixelSize: pill.fontSize
        font.weight: Font.Medium
        textFormat: Text.PlainText
    }
}
