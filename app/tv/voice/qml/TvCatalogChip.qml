import QtQuick
import Quorvinel.Core.Ui

// A pill with an icon and a bold text (the caller translates it).
Rectangle {
    id: chip
    // The focus mark of the card it fills.
    property bool focused: false
    property string icon: ""
    property string text: ""

    implicitWidth: row.implicitWidth + 36
    implicitHeight: 56
    radius: 20
    color: Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.16)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            name: chip.icon
            size: 22
            color: "white"
            visible: chip.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: chip.text
            color: "white"
            font.pixelSize: 18
            font.weight: Font.Bold
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    FocusRing {
        shown: parent.focused
        anchors.margins: -1
        border.width: 3
        border.color: "white"
    }
}
