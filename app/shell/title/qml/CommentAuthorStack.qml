pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The first comment authors as overlapping avatars, and "+N" for the rest.
Item {
    id: stack
    objectName: "anime-stats-author-stack"
    property var comments: []
    readonly property var layout: AnimeStatsRules.authorStack(stack.comments)

    width: stack.layout.width
    height: stack.layout.width > 0 ? 30 : 0

    Repeater {
        model: stack.layout.shown
        // A 30 px round avatar with a light ring and a soft drop shadow.
        delegate: Item {
            id: ring
            required property var modelData
            required property int index
            objectName: "anime-stats-author-avatar"
            x: stack.width - 30 - (stack.layout.shown.length - ring.index - 1) * 22 - (stack.layout.hidden > 0 ? 28 : 0)
            z: ring.index
            width: 30
            height: 30
            SoftShadow {
                anchors.fill: parent
                cornerRadius: 15
                blurRadius: 6
                offsetY: 2
                shadowOpacity: 0.3
            }
            LetterAvatar {
                size: 30
                cornerRadius: 15
                name: ring.modelData.author || ""
                pictureUrl: ring.modelData.avatarUrl || ""
            }
            Rectangle {
                anchors.fill: parent
                radius: 15
                color: "transparent"
                border.width: 1.2
                border.color: Qt.rgba(1, 1, 1, 0.7)
            }
        }
    }
    Rectangle {
        visible: stack.layout.hidden > 0
        z: 10
        x: stack.width - 30
        width: 30
        height: 30
        radius: 15
        color: "#2E5B8F"
        Text {
            anchors.centerIn: parent
            objectName: "anime-stats-author-more"
            text: "+" + stack.layout.hidden
            color: "white"
            // 10.5: a point size keeps the fraction.
            font.pointSize: 10.5 * 72 / (stack.Screen.logicalPixelDensity > 0 ? stack.Screen.logicalPixelDensity * 25.4 : 96)
            font.weight: Font.Black
        }
    }
}
