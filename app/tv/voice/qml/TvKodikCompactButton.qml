import QtQuick
import Quorvinel.Core.Ui

// An icon and a label in a row, 56 high: the header's and the sort button's content.
Rectangle {
    id: button
    // The focus mark of the card it fills.
    property bool focused: false
    property string icon: ""
    property string label: ""

    implicitWidth: row.implicitWidth + 36
    implicitHeight: 56
    radius: 18
    color: Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.14)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            name: button.icon
            size: 22
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: button.label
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
