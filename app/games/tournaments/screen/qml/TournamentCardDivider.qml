import QtQuick

// A thin line in the status colour, fading out towards both ends.
Rectangle {
    id: divider
    property color statusColor: "#0369A1"
    property bool vertical: false
    implicitWidth: 1
    implicitHeight: 1
    gradient: Gradient {
        orientation: divider.vertical ? Gradient.Vertical : Gradient.Horizontal
        GradientStop { position: 0; color: "transparent" }
        GradientStop { position: 0.5; color: Qt.alpha(divider.statusColor, 0.55) }
        GradientStop { position: 1; color: "transparent" }
    }
}
