import QtQuick
import Quorvinel.Core.Ui

// One of the card's two actions: filled for the primary one, outlined for
// the other; a disabled one is dimmed and does nothing.
FocusableTapCard {
    id: button
    property string label
    property string iconName
    property bool primary: false
    property bool active: true
    property bool compact: false
    property var tones: ({})
    signal triggered()

    height: button.compact ? 50 : 55
    borderRadius: 16
    opacity: button.active ? 1 : 0.72
    tapAction: button.active ? function() { button.triggered(); } : null
    Accessible.role: Accessible.Button
    Accessible.name: button.label

    Rectangle {
        width: button.width
        height: button.height
        radius: 16
        border.width: button.primary ? 0 : 1
        border.color: Qt.alpha(button.tones.accentStart || "#4A90FF", 0.55)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: button.primary ? (button.tones.accentStart || "#4A90FF") : Qt.alpha(button.tones.accentStart || "#4A90FF", 0.10) }
            GradientStop { position: 1; color: button.primary ? (button.tones.accentMiddle || "#8B5CF6") : Qt.alpha(button.tones.accentMiddle || "#8B5CF6", 0.10) }
        }
        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 20)
            spacing: 8
            AppIcon {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                name: button.iconName
                size: 18
                color: button.primary ? "#ffffff" : (button.tones.text || "#ffffff")
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, button.width - 20 - icon.width - 8)
                height: button.height - 8
                verticalAlignment: Text.AlignVCenter
                text: button.label
                textFormat: Text.PlainText
                color: button.primary ? "#ffffff" : (button.tones.text || "#ffffff")
                font.pixelSize: button.compact ? 13 : 14
                font.weight: Font.Black
                wrapMode: Text.Wrap
                maximumLineCount: 2
                fontSizeMode: Text.Fit
                minimumPixelSize: 9
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: button.active
            cursorShape: button.active ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: button.triggered()
        }
    }
}
