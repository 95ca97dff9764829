import QtQuick
import Quorvinel.Core.Ui

// The last error, under the spin section.
Rectangle {
    id: banner
    property string text

    objectName: "daily-wheel-warning"
    implicitHeight: Math.max(22, label.implicitHeight) + 20
    radius: 14
    color: AppColors.errorContainer
    AppIcon {
        id: glyph
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        name: "warning"
        size: 20
        color: AppColors.error
    }
    Text {
        id: label
        objectName: "daily-wheel-warning-text"
        anchors { left: glyph.right; leftMargin: 10; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        text: banner.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: AppColors.errorContainerForeground
    }
}
