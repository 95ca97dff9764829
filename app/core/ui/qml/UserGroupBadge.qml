import QtQuick

// A user's group beside the name: a rounded pill in the given colour, or
// nothing at all (no size) without a group title.
Rectangle {
    id: badge
    objectName: "user-group-badge"
    property string groupTitle
    property color badgeColor: "#63B3FF"
    property real fontSize: 11
    property real padding: 6
    // Across the label, when it differs from the padding above and below.
    property real horizontalPadding: badge.padding
    property real maxWidth: 200
    readonly property bool empty: badge.groupTitle.trim() === ""

    visible: !badge.empty
    implicitWidth: badge.empty ? 0 : Math.min(label.implicitWidth + 2 * badge.horizontalPadding, badge.maxWidth)
    implicitHeight: badge.empty ? 0 : label.implicitHeight + badge.padding
    radius: height / 2
    color: Qt.alpha(badge.badgeColor, 0.12)
    border.width: 1
    border.color: Qt.alpha(badge.badgeColor, 0.2)

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, badge.maxWidth - 2 * badge.horizontalPadding)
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
