import QtQuick

// A pill tinted with the group's colour; nothing for a blank title.
Rectangle {
    id: badge
    property var groupId
    property string title
    property color tint: "#7c8cff"
    property real fontSize: 12
    property real padding: 6
    readonly property string shownTitle: badge.title.trim()

    visible: badge.shownTitle.length > 0
    implicitWidth: visible ? label.implicitWidth + 2 * badge.padding + 4 : 0
    implicitHeight: visible ? label.implicitHeight + badge.padding : 0
    radius: height / 2
    color: Qt.rgba(badge.tint.r, badge.tint.g, badge.tint.b, 0.16)
    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, Math.max(0, badge.width - 2 * badge.padding))
        text: qsTr(badge.shownTitle)
        textFormat: Text.PlainText
        color: badge.tint
        font.pixelSize: badge.fontSize
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
