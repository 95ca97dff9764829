import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The app bar of the notice screens.
ToolBar {
    objectName: "noticeScreenBar"
    background: Rectangle { color: AppScopes.hasAppBackdrop ? AppColors.backdropAwareSurface(true, AppColors.dark, 0.72, 0.8) : AppColors.pageBackground }
    Label {
        objectName: "noticeScreenBarTitle"
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        text: qsTr("Оповещение")
        color: AppColors.surfaceForeground
        font.pixelSize: 22
        font.weight: Font.ExtraBold
        font.letterSpacing: -0.3
    }
}
