import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The row along the top of an ad page: the countdown pill, then the round
// close button, enabled (and bright) only once the page may be closed.
Item {
    id: header
    required property string text
    required property bool canClose
    property string closeButtonName: "adCloseButton"
    property alias closeButton: closeButton
    signal closeClicked()

    implicitHeight: 48

    Rectangle {
        id: pill
        objectName: "adCountdownPill"
        anchors.left: parent.left
        anchors.right: closeButton.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        height: Math.max(40, label.implicitHeight + 16)
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.45)
        border.color: Qt.rgba(1, 1, 1, 0.16)

        Text {
            id: label
            objectName: "adCountdownText"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            verticalAlignment: Text.AlignVCenter
            text: header.text
            color: "white"
            font.bold: true
            font.pixelSize: 14
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    RoundButton {
        id: closeButton
        objectName: header.closeButtonName
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 48
        enabled: header.canClose
        opacity: enabled ? 1 : 0.45
        focusPolicy: Qt.StrongFocus
        Accessible.name: qsTr("Закрыть")
        background: Rectangle {
            radius: width / 2
            color: closeButton.activeFocus ? Qt.rgba(1, 1, 1, 0.32) : Qt.rgba(0, 0, 0, 0.5)
            border.color: Qt.rgba(1, 1, 1, 0.3)
        }
        contentItem: AppIcon {
            name: "close"
            size: 24
            color: "white"
        }
        onClicked: header.closeClicked()
    }
}
