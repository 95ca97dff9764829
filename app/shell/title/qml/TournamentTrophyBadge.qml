import QtQuick
import Quorvinel.Core.Ui

// A 56 px rounded badge in the tones's accent gradient with a white trophy.
Rectangle {
    id: badge
    property var tones: ({})

    width: 56
    height: 56
    radius: 19
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.28)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: badge.tones.accentStart || "#4A90FF" }
        GradientStop { position: 0.5; color: badge.tones.accentMiddle || "#8B5CF6" }
        GradientStop { position: 1; color: badge.tones.accentEnd || "#F5B82E" }
    }
    AppIcon {
        anchors.centerIn: parent
        name: "emoji_events"
        size: 29
        color: "#ffffff"
    }
}
