import QtQuick
import Quorvinel.Core.Ui

// A dark fill tinted with the accent and a trophy in the middle.
Rectangle {
    id: placeholder
    property color accentColor: "#67E8F9"
    objectName: "tournament-card-poster-placeholder"
    color: Qt.tint("#0B1220", Qt.alpha(placeholder.accentColor, 0.18))
    AppIcon {
        anchors.centerIn: parent
        name: "emoji_events"
        size: Math.max(18, Math.min(placeholder.width, placeholder.height) * 0.32)
        color: placeholder.accentColor
    }
}
