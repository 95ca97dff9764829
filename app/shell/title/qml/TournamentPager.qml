pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// Previous and next arrows around one dot per card; the shown card's dot is
// a wide pill. Each dot selects its card.
Row {
    id: pager
    property int selectedIndex: 0
    property var cards: []
    property var tones: ({})
    signal selected(int index)

    spacing: 8

    component PagerArrow: Rectangle {
        id: arrow
        property bool forward: false
        property bool active: false
        property var tones: ({})
        signal activated()
        width: 30
        height: 30
        radius: 15
        opacity: arrow.active ? 1 : 0.4
        color: Qt.alpha(arrow.tones.accentStart || "#4A90FF", 0.16)
        AppIcon {
            anchors.centerIn: parent
            name: arrow.forward ? "chevron_right" : "chevron_left"
            size: 20
            color: arrow.tones.text || "#ffffff"
        }
        MouseArea {
            anchors.fill: parent
            enabled: arrow.active
            cursorShape: arrow.active ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: arrow.activated()
        }
    }

    PagerArrow {
        objectName: "anime-tournament-pager-previous"
        tones: pager.tones
        anchors.verticalCenter: parent.verticalCenter
        active: pager.selectedIndex >= 1
        onActivated: pager.selected(pager.selectedIndex - 1)
    }
    Repeater {
        model: pager.cards
        delegate: Rectangle {
            id: dot
            required property int index
            required property var modelData
            objectName: "anime-tournament-pager-dot-" + dot.index
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            width: dot.index === pager.selectedIndex ? 26 : 8
            height: 8
            radius: 4
            color: dot.index === pager.selectedIndex ? (pager.tones.accentStart || "#4A90FF")
                                                     : (pager.tones.dot || "#4A526E")
            Behavior on width { NumberAnimation { duration: 180 } }
            Accessible.role: Accessible.Button
            Accessible.name: dot.modelData.tournamentTitle || ""
            Accessible.selected: dot.index === pager.selectedIndex
            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                cursorShape: Qt.PointingHandCursor
                onClicked: pager.selected(dot.index)
            }
        }
    }
    PagerArrow {
        objectName: "anime-tournament-pager-next"
        tones: pager.tones
        anchors.verticalCenter: parent.verticalCenter
        forward: true
        active: pager.selectedIndex < pager.cards.length - 1
        onActivated: pager.selected(pager.selectedIndex + 1)
    }
}
