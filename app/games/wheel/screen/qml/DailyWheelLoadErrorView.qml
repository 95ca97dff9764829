import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The wheel page when its first load failed: the failure and a retry.
Column {
    id: view
    property string errorText
    signal retry()

    objectName: "daily-wheel-load-error"
    spacing: 14
    AppIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: "casino"
        size: 48
        color: AppColors.primary
    }
    Text {
        width: Math.min(420, view.parent ? view.parent.width - 32 : 420)
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: view.errorText
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: 15
    }
    Button {
        objectName: "daily-wheel-load-retry"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Повторить")
        onClicked: view.retry()
    }
}
