import QtQuick
import Quorvinel.Core.Widgets
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The card's default content: the winner's still avatar with the prize's
// small picture at its corner, the name over the prize.
Item {
    id: content
    property var win: ({})
    property bool highlighted: false
    // The stage's picture rules (DailyWheelPrizeBadge); a still picture
    // without them.
    property var prizeBadgeBuilder: null
    readonly property var prize: content.win.prize || ({})
    readonly property color accent: DailyWheelViews.orbitRarityColor(content.prize.rarity || "")

    objectName: "daily-wheel-recent-content"
    implicitHeight: 40

    UserAvatarView {
        id: avatar
        anchors.verticalCenter: parent.verticalCenter
        name: content.win.userName || ""
        photoUrl: DailyWheelViews.stillAvatar(content.win.avatar || "")
        radius: 17
        animate: false
        // The letter circle takes the prize's rarity, not the app theme: the
        // card stands on the dark stage in both themes.
        backgroundColor: Qt.alpha(content.accent, 0.12)
        fallbackColor: Qt.alpha(content.accent, 0.24)
        letterColor: DailyWheelViews.mix(content.accent, "white", 0.35)
    }
    Rectangle {
        x: avatar.x + avatar.width - 14
        y: avatar.y + avatar.height - 14
        width: 19
        height: 19
        radius: 9.5
        color: "#0B1430"
        border.width: 1
        border.color: content.accent
        DailyWheelPrizeBadge {
            objectName: "daily-wheel-recent-prize-badge"
            anchors.centerIn: parent
            rules: content.prizeBadgeBuilder
            prize: content.prize
            selected: content.highlighted
            size: 17
        }
    }
    Column {
        anchors { left: avatar.right; leftMargin: 7; right: sparkle.visible ? sparkle.left : parent.right
                  rightMargin: sparkle.visible ? 4 : 0; verticalCenter: parent.verticalCenter }
        Text {
            font.family: DailyWheelViews.stageFontFamily
            width: parent.width
            text: content.win.userName || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 12
            font.weight: Font.Bold
        }
        Text {
            font.family: DailyWheelViews.stageFontFamily
            width: parent.width
            text: qsTr(content.prize.title || "")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: DailyWheelViews.mix(content.accent, "white", 0.5)
            font.pixelSize: 11
        }
    }
    AppIcon {
        id: sparkle
        objectName: "daily-wheel-recent-sparkle"
        visible: content.highlighted
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        name: "auto_awesome"
        size: 15
        color: "#FFD66D"
    }
}
