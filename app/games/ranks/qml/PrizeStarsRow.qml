pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Ranks

// A prize's stars, right-aligned: the filled ones in the rarity colour, the
// rest outlined. No stars: an empty box of the row height.
Item {
    id: starsRow
    property var prize
    property color tint: "white"
    property bool dark: true
    property real starSize: 10.5
    property real rowHeight: 12
    readonly property var stars: ProfileGamePanelViews.stars(starsRow.prize)
    readonly property color outlined: starsRow.dark ? Qt.rgba(1, 1, 1, 0.24)
                                                    : ProfileGamePanelViews.palette(false).textFaint

    objectName: starsRow.stars.filled > 0 ? "profile-game-prize-stars-" + (starsRow.prize?.id ?? 0) : ""
    implicitWidth: starsRow.stars.filled > 0 ? row.implicitWidth : 0
    implicitHeight: starsRow.rowHeight

    Row {
        id: row
        visible: starsRow.stars.filled > 0
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: starsRow.stars.filled > 0 ? starsRow.stars.count : 0
            delegate: AppIcon {
                required property int index
                name: index < starsRow.stars.filled ? "star" : "star_border"
                size: starsRow.starSize
                color: index < starsRow.stars.filled ? Qt.alpha(starsRow.tint, 0.98) : starsRow.outlined
            }
        }
    }
}
