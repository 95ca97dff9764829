import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A management page's app bar: back, the title on one line, and optional
// actions at its end.
Rectangle {
    id: bar
    property string title
    property bool refreshVisible: false
    property bool refreshEnabled: true
    default property alias actions: extra.data
    signal back()
    signal refresh()
    height: 56
    color: AppColors.surface

    ToolButton {
        id: backButton
        objectName: "groupManageBack"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        contentItem: AppIcon { name: "arrow_back"; size: 22; color: AppColors.surfaceForeground }
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Назад")
        Accessible.name: qsTr("Назад")
        onClicked: bar.back()
    }
    Text {
        objectName: "groupManageTitle"
        anchors.left: backButton.right
        anchors.leftMargin: 8
        anchors.right: actionsRow.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: AppColors.surfaceForeground
        font.pixelSize: 19
        font.weight: Font.Bold
    }
    Row {
        id: actionsRow
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Row { id: extra; spacing: 4; anchors.verticalCenter: parent.verticalCenter }
        ToolButton {
            objectName: "groupManageRefresh"
            visible: bar.refreshVisible
            enabled: bar.refreshEnabled
            anchors.verticalCenter: parent.verticalCenter
            contentItem: AppIcon {
                name: "refresh"
                size: 22
                color: AppColors.surfaceForeground
                opacity: parent.enabled ? 1 : 0.38
            }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Обновить")
            Accessible.name: qsTr("Обновить")
            onClicked: bar.refresh()
        }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppColors.outlineVariant }
}
