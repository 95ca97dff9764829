pragma ComponentBehavior: Bound
import QtQuick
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
        delegate: Rectangle {
            id: ring
            required property var modelData
            required property int index
            x: stack.width - 30 - (stack.layout.shown.length - ring.index - 1) * 22 - (stack.layout.hidden > 0 ? 28 : 0)
            z: ring.index
            width: 30
            height: 30
            radius: 15
            color: "transparent"
            border.width: 1.2
            border.color: Qt.rgba(1, 1, 1, 0.7)
            LetterAvatar {
                anchors.centerIn: parent
                size: 28
                cornerRadius: 14
                name: ring.modelData.author || ""
                pictureUrl: ring.modelData.avatarUrl || ""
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
            text: "+" + stack.layout.hidden
            color: "white"
            font.pixelSize: 11
            font.weight: Font.Black
        }
    }
}
