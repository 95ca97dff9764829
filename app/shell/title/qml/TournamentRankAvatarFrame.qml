import QtQuick

// The frame a character's tournament honours draw around the avatar; without
// honours for the title it passes the avatar through as it is.
Item {
    id: frame
    default property alias content: holder.data
    property var character: null
    property var characters: []
    property var honours: null
    property real ringWidth: 6
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    Item {
        id: holder
        anchors.fill: parent
    }
}
