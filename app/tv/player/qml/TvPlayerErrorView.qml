import QtQuick
import Quorvinel.Core.Ui

// An opening failure: the message, "Повторить" and, when given, the native
// player.
Rectangle {
    id: view
    property string message: ""
    property var retryAction: null
    property var nativePlayerAction: null
    color: "#0b0b0d"

    Column {
        anchors.centerIn: parent
        width: Math.min(560, view.width - 32)
        spacing: 12
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error_outline"
            size: 56
            color: "white"
        }
        Text {
            width: parent.width
            text: qsTr("Не удалось открыть TV-плеер")
            color: "white"
            font.bold: true
            font.pixelSize: 22
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "tvPlayerError"
            width: parent.width
            text: view.message
            color: Qt.rgba(1, 1, 1, 0.66)
            font.pixelSize: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Flow {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, childrenRect.width)
            spacing: 12
            TvPlayerControlButton {
                objectName: "tvPlayerRetry"
                label: qsTr("Повторить")
                icon: "refresh"
                primary: true
                focusScale: 1.03
                action: view.retryAction
            }
            TvPlayerControlButton {
                objectName: "tvPlayerNativePlayer"
                visible: view.nativePlayerAction !== null
                label: qsTr("Нативный плеер")
                icon: "tv"
                focusScale: 1.03
                action: view.nativePlayerAction
            }
        }
    }
}
