import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "Смотреть", or "Смотрю" while the title is being watched: to the episodes.
AbstractButton {
    id: button
    objectName: "mobile-anime-metadata-watch-action"
    property color accentColor: "#4A90FF"
    property bool watching: false
    property bool compact: false
    readonly property string label: button.watching ? qsTr("Смотрю") : qsTr("Смотреть")

    implicitHeight: button.compact ? 30 : 36
    leftPadding: button.compact ? 7 : 10
    rightPadding: button.compact ? 7 : 10
    checkable: false
    Accessible.role: Accessible.Button
    Accessible.name: button.label
    Accessible.selected: button.watching
    background: Rectangle {
        radius: button.compact ? 8 : 10
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: button.accentColor }
            GradientStop { position: 1; color: Qt.tint(button.accentColor, Qt.alpha("#765BFF", 0.42)) }
        }
    }
    // A soft accent shadow under the face, from the shared cached images of
    // rounded shapes rather than a shader blur made at its first frame.
    SoftShadow {
        objectName: "mobile-anime-metadata-watch-shadow"
        z: -2
        x: button.background ? button.background.x : 0
        y: button.background ? button.background.y : 0
        width: button.background ? button.background.width : 0
        height: button.background ? button.background.height : 0
        cornerRadius: button.compact ? 8 : 10
        color: button.accentColor
        shadowOpacity: 0.38
        blurRadius: 8
        offsetY: 3
    }
    contentItem: Item {
        implicitHeight: button.compact ? 18 : 22
        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: button.compact ? 4 : 6
            AppIcon {
                name: button.watching ? "play_circle_filled" : "play_arrow"
                size: button.compact ? 16 : 19
                color: "#ffffff"
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "mobile-anime-metadata-watch-label"
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                textFormat: Text.PlainText
                color: "#ffffff"
                font.pixelSize: button.compact ? 11 : 13
                font.weight: Font.ExtraBold
                font.letterSpacing: 0.1
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
