import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub

// A friend page's app bar: back and the title.
Rectangle {
    id: header
    property string title
    signal back()
    height: 56
    color: AppColors.surface
    HubIconButton {
        id: backButton
        objectName: "friendPageBack"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        glyph: "arrow_back"
        tip: qsTr("Назад")
        onClicked: header.back()
    }
    Text {
        objectName: "friendPageTitle"
        anchors.left: backButton.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: AppColors.surfaceForeground
        font.pixelSize: 19
        font.weight: Font.Black
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppColors.outlineVariant }
}
