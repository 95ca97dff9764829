import QtQuick
import Quorvinel.Core.Ui

// "С начала" and "Последнее": an icon and a bold label on a faint box.
Rectangle {
    id: button
    // The focus mark of the card it fills.
    property bool focused: false
    property string icon: ""
    property string label: ""

    implicitWidth: row.implicitWidth + 40
    implicitHeight: 66
    radius: 22
    color: Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.16)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        AppIcon { name: button.icon; size: 24; color: "white"; anchors.verticalCenter: parent.verticalCenter }
        Text {
            text: button.label
            color: "white"
            font.pixelSize: 17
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
