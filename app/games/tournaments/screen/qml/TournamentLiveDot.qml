import QtQuick

// A small glowing dot in the given colour.
Item {
    id: dot
    property color color: "#38BDF8"
    implicitWidth: 14
    implicitHeight: 14

    Rectangle {
        anchors.centerIn: parent
        width: 14
        height: 14
        radius: 7
        color: Qt.alpha(dot.color, 0.28)
    }
    Rectangle {
        anchors.centerIn: parent
        width: 8
        height: 8
        radius: 4
        color: dot.color
    }
}
