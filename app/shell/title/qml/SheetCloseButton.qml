import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "Закрыть" with its icon, in the top corner of a title page sheet.
AbstractButton {
    id: button
    property color color: AppColors.surfaceForeground
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    leftPadding: 8
    rightPadding: 8
    implicitHeight: 36
    hoverEnabled: true
    Accessible.name: qsTr("Закрыть")
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    background: Rectangle {
        radius: 10
        color: button.hovered ? Qt.alpha(button.color, 0.1) : "transparent"
    }
    contentItem: Row {
        spacing: 4
        AppIcon {
            name: "close"
            size: 18
            color: button.color
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: qsTr("Закрыть")
            textFormat: Text.PlainText
            color: button.color
            font.pixelSize: 13
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
