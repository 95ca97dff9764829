import QtQuick

// A user's group beside the name: a rounded pill in the given colour, or
// nothing at all (no size) without a group title.
Rectangle {
    id: badge
    objectName: "user-group-badge"
    property string groupTitle
    property color badgeColor: "#63B3FF"
    property real fontSize: 11
    // Above and below the label.
    property real padding: 3
    // Before and after the label.
    property real horizontalPadding: 6
    property real maxWidth: 200
    readonly property bool empty: badge.groupTitle.trim() === ""

    visible: !badge.empty
    implicitWidth: badge.empty ? 0 : Math.min(label.implicitWidth + 2 * badge.horizontalPadding, badge.maxWidth)
    implicitHeight: badge.empty ? 0 : label.implicitHeight + 2 * badge.padding
    radius: height / 2
    color: Qt.alpha(badge.badgeColor, 0.12)
    border.width: 1
    border.color: Qt.alpha(badge.badgeColor, 0.2)

    Text {
        id: label
        objectName: "user-group-badge-label"
        anchors.centerIn: parent
        // The pill's own width, also when the caller lays it out narrower.
        width: Math.max(0, Math.min(implicitWidth, badge.width - 2 * badge.horizontalPadding))
        text: qsTr(badge.groupTitle)
        textFormat: Text.PlainText
        color: badge.badgeColor
        font.pixelSize: badge.fontSize
        font.weight: Font.ExtraBold
        lineHeight: 1.05
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
