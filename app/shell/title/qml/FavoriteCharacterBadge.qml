import QtQuick
import Quorvinel.Core.Ui

// The favourite mark on a character's avatar: a heart that toggles the
// character in the user's favourites; dimmed while a change is on its way or
// while the user's level does not allow it.
Rectangle {
    id: badge
    objectName: "favorite-character-badge-" + badge.characterId
    property var characterId: 0
    property bool favorite: false
    property bool pending: false
    property bool locked: false
    property bool compact: true
    property color accentColor: "#4A90FF"
    signal toggled()

    width: badge.compact ? 18 : 22
    height: width
    radius: width / 2
    color: badge.favorite ? "#FF5C8A" : AppColors.surface
    border.width: 1
    border.color: Qt.alpha(badge.accentColor, 0.4)
    opacity: badge.pending || badge.locked ? 0.55 : 1
    AppIcon {
        anchors.centerIn: parent
        name: badge.favorite ? "favorite" : "favorite_border"
        size: badge.width * 0.66
        color: badge.favorite ? "#ffffff" : badge.accentColor
    }
    MouseArea {
        anchors.fill: parent
        anchors.margins: -6
        enabled: !badge.pending
        cursorShape: Qt.PointingHandCursor
        onClicked: badge.toggled()
    }
}
