import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The app bar of the notice screens.
ToolBar {
    background: Rectangle { color: AppColors.pageBackground }
    Label {
        objectName: "noticeScreenBarTitle"
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        text: qsTr("Оповещение")
        color: AppColors.surfaceForeground
        font.pixelSize: 20
        font.weight: Font.Bold
    }
}
