import QtQuick
import Quorvinel.Core.Ui

// The expanded rail's head: calendar tile, title and subtitle, the collapse button.
Item {
    id: head
    objectName: "schedule-rail-header"
    property string title
    property string subtitle
    property var collapseAction: null

    implicitHeight: 44

    Rectangle {
        id: tile
        width: 36
        height: 36
        radius: 10
        anchors.verticalCenter: parent.verticalCenter
        color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
        AppIcon {
            anchors.centerIn: parent
            name: "calendar_month"
            size: 20
            color: AppColors.primaryText
        }
    }
    Column {
        anchors.left: tile.right
        anchors.leftMargin: 10
        anchors.right: collapse.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        Text {
            width: parent.width
            text: head.title
            textFormat: Text.PlainText
            font.pixelSize: 16
            font.weight: Font.Bold
            elide: Text.ElideRight
            color: AppColors.surfaceForeground
        }
        Text {
            width: parent.width
            text: head.subtitle
            textFormat: Text.PlainText
            font.pixelSize: 12
            elide: Text.ElideRight
            color: AppColors.surfaceForegroundVariant
        }
    }
    ScheduleHeaderIconButton {
        id: collapse
        objectName: "schedule-rail-collapse"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        icon: "keyboard_double_arrow_right"
        iconSize: 20
        tooltip: qsTr("Скрыть панель")
        action: head.collapseAction
    }
}
