import QtQuick
import Quorvinel.Core.Ui

// The year pill and the type pill (or the film's type row) of the metadata
// card: stronger and tappable when it opens a category.
Rectangle {
    id: pill
    property string label
    property string iconName: "calendar_today"
    property color accentColor: "#4A90FF"
    property bool compact: false
    property bool filmRow: false
    property bool typePill: false
    property bool hasAction: false
    property string actionKey
    property real maxWidth: 10000
    signal activated()

    readonly property real iconSize: pill.filmRow ? (pill.compact ? 12 : 14)
                                     : (pill.typePill ? (pill.compact ? 11 : 14) : (pill.compact ? 12 : 14))
    readonly property real iconGap: pill.typePill && !pill.filmRow ? (pill.compact ? 3 : 5)
                                    : (pill.filmRow ? (pill.compact ? 4 : 5) : (pill.compact ? 4 : 6))
    readonly property real hPad: pill.filmRow ? (pill.compact ? 6 : 8)
                                 : (pill.typePill ? (pill.compact ? 5 : 8) : (pill.compact ? 4 : 6))
    readonly property real vPad: pill.compact ? 3 : 4

    radius: pill.filmRow ? 9 : height / 2
    color: Qt.alpha(pill.accentColor, pill.hasAction ? 0.10 : 0.07)
    border.width: 1
    border.color: Qt.alpha(pill.accentColor, pill.hasAction ? 0.30 : 0.20)
    implicitWidth: Math.min(pill.maxWidth, 2 * pill.hPad + pill.iconSize + pill.iconGap + text.implicitWidth)
    implicitHeight: Math.max(pill.iconSize, text.implicitHeight) + 2 * pill.vPad

    AppIcon {
        id: icon
        x: pill.hPad
        anchors.verticalCenter: parent.verticalCenter
        name: pill.iconName
        size: pill.iconSize
        color: pill.accentColor
    }
    Text {
        id: text
        anchors.left: icon.right
        anchors.leftMargin: pill.iconGap
        anchors.verticalCenter: parent.verticalCenter
        width: pill.width - 2 * pill.hPad - pill.iconSize - pill.iconGap
        text: pill.label
        textFormat: Text.PlainText
        color: pill.hasAction ? pill.accentColor : AppColors.surfaceForeground
        font.pixelSize: pill.compact ? 11 : 13
        font.weight: pill.typePill || pill.filmRow ? Font.ExtraBold : Font.Bold
        wrapMode: Text.Wrap
        maximumLineCount: pill.filmRow ? 100 : 2
        elide: pill.filmRow ? Text.ElideNone : Text.ElideRight
    }
    MouseArea {
        objectName: pill.actionKey
        anchors.fill: parent
        enabled: pill.hasAction
        cursorShape: pill.hasAction ? Qt.PointingHandCursor : Qt.ArrowCursor
        Accessible.role: pill.hasAction ? Accessible.Button : Accessible.StaticText
        Accessible.name: pill.label
        onClicked: pill.activated()
    }
}
