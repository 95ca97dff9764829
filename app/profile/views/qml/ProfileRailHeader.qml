import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The desktop rail's header: icon, title over subtitle, and the hide button.
Item {
    id: header
    property string title
    property string subtitle
    // Hides the panel.
    signal hide()
    readonly property string shownSubtitle: header.subtitle.trim().length > 0 ? header.subtitle
                                                                             : qsTr("Информация профиля")

    implicitHeight: 48
    Rectangle {
        id: square
        width: 40
        height: 40
        radius: 12
        anchors.verticalCenter: parent.verticalCenter
        color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.18)
        AppIcon { anchors.centerIn: parent; name: "person"; size: 22; color: AppColors.primaryText }
    }
    Column {
        anchors.left: square.right
        anchors.leftMargin: 10
        anchors.right: hide.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        Text {
            width: parent.width
            text: qsTr(header.title)
            color: AppColors.surfaceForeground
            font.pixelSize: 16
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        Text {
            objectName: "railHeaderSubtitle"
            width: parent.width
            text: header.shownSubtitle
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }
    ToolButton {
        id: hide
        objectName: "profileRailHide"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        contentItem: AppIcon { name: "keyboard_double_arrow_right"; size: 20; color: AppColors.surfaceForeground }
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Скрыть панель")
        onClicked: header.hide()
    }
}
