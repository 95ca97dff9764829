import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Stands in for the embedded daily wheel shown in place of the body column;
// it closes through the root's close callback.
Rectangle {
    id: wheel
    signal closeTapped()

    color: AppColors.pageBackground
    Column {
        anchors.centerIn: parent
        spacing: 14
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "casino"
            size: 64
            color: AppColors.primary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Карусель удачи")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 22
            font.weight: Font.Black
        }
        Button {
            objectName: "inlineWheelClose"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Закрыть")
            onClicked: wheel.closeTapped()
        }
    }
}
