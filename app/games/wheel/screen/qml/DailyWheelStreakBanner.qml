import QtQuick
import Quorvinel.Core.Ui

// The login streak line above the bonus rows.
Rectangle {
    id: banner
    property string text

    objectName: "daily-wheel-streak-banner"
    implicitHeight: Math.max(24, label.implicitHeight) + 20
    radius: 14
    color: Qt.alpha(AppColors.primary, 0.1)
    AppIcon {
        id: flame
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        name: "whatshot"
        size: 20
        color: AppColors.primaryText
    }
    Text {
        id: label
        objectName: "daily-wheel-streak-text"
        anchors { left: flame.right; leftMargin: 10; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        text: banner.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: AppColors.surfaceForeground
    }
}
