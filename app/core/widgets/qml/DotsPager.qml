pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// Previous and next arrows around one dot per item, the current one long.
// It only reports the index asked for; the owner changes it.
Row {
    id: pager
    property int currentIndex: 0
    // Each item's title labels its dot.
    property var items: []
    required property TournamentBlockPalette blockPalette
    signal selected(int index)

    spacing: 10

    RoundIconButton {
        objectName: "dotsPagerPrevious"
        anchors.verticalCenter: parent.verticalCenter
        icon: "chevron_left"
        blockPalette: pager.blockPalette
        hasAction: pager.currentIndex >= 1
        onActivated: pager.selected(pager.currentIndex - 1)
    }
    Flow {
        id: dots
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Repeater {
            model: pager.items.length
            delegate: Rectangle {
                id: dot
                required property int index
                readonly property bool current: dot.index === pager.currentIndex
                objectName: "dotsPagerDot" + dot.index
                width: dot.current ? 26 : 8
                height: 8
                radius: 4
                antialiasing: true
                Behavior on width { NumberAnimation { duration: 180; easing.type: Easing.Linear } }
                color: Qt.alpha(pager.blockPalette.muted, 0.34)
                // The glow under the selected dot.
                SoftShadow {
                    objectName: "dotsPagerGlow"
                    z: -1
                    visible: dot.current
                    anchors.fill: parent
                    cornerRadius: dot.radius
                    color: pager.blockPalette.accentStart
                    shadowOpacity: 0.26
                    blurRadius: 8
                }
                Rectangle {
                    objectName: "dotsPagerAccent"
                    anchors.fill: parent
                    radius: parent.radius
                    antialiasing: true
                    opacity: dot.current ? 1 : 0
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: pager.blockPalette.accentStart }
                        GradientStop { position: 1; color: pager.blockPalette.accentEnd }
                    }
                }
                Accessible.role: Accessible.Button
                Accessible.name: {
                    const item = pager.items[dot.index];
                    return item && item.title !== undefined ? String(item.title) : "";
                }
                Accessible.selected: dot.current
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -4
                    cursorShape: Qt.PointingHandCursor
                    onClicked: pager.selected(dot.index)
                }
            }
        }
    }
    RoundIconButton {
        objectName: "dotsPagerNext"
        anchors.verticalCenter: parent.verticalCenter
        icon: "chevron_right"
        blockPalette: pager.blockPalette
        hasAction: pager.currentIndex < pager.items.length - 1
        onActivated: pager.selected(pager.currentIndex + 1)
    }
}
