import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// One poster of the strip: the picture, else the title's letter on a
// gradient; the title over a dark fade; the title's own entry framed and
// marked "ТЕКУЩИЙ", a defeated opponent with its round.
Item {
    id: tile
    property var item: ({})
    property var tones: ({})
    readonly property bool current: tile.item.current === true

    objectName: tile.item.key || ""
    width: 64
    height: 100

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 12
        gradient: Gradient {
            GradientStop { position: 0; color: tile.current ? (tile.tones.accentStart || "#4A90FF") : Qt.alpha(tile.tones.border || "#333C5C", 0.9) }
            GradientStop { position: 1; color: tile.current ? (tile.tones.accentEnd || "#F5B82E") : Qt.alpha(tile.tones.border || "#333C5C", 0.9) }
        }
    }
    Item {
        id: body
        anchors.fill: parent
        anchors.margins: tile.current ? 2 : 1
        Rectangle {
            anchors.fill: parent
            radius: 11
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.alpha(tile.tones.accentStart || "#4A90FF", 0.55) }
                GradientStop { position: 1; color: Qt.alpha(tile.tones.accentMiddle || "#8B5CF6", 0.55) }
            }
            visible: (tile.item.image || "") === ""
            Text {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -12
                text: tile.item.letter || "?"
                textFormat: Text.PlainText
                // The tint is faint: on the light panel it stays light.
                color: tile.tones.text || "#ffffff"
                font.pixelSize: 24
                font.weight: Font.Black
            }
        }
        // A rounded box, not a circle: the round picture would stretch
        // its disc into an ellipse.
        RoundedClip {
            objectName: "anime-tournament-poster-picture"
            anchors.fill: parent
            visible: (tile.item.image || "") !== ""
            radius: 11
            AppImage {
                anchors.fill: parent
                source: tile.item.image || ""
                fillMode: Image.PreserveAspectCrop
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.height * 0.62
            radius: 11
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.82) }
            }
        }
        Text {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 4
            text: tile.item.title || ""
            textFormat: Text.PlainText
            color: "#ffffff"
            font.pixelSize: 9
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 4
        }
    }
    Rectangle {
        visible: (tile.item.badge || "") !== ""
        x: 4
        y: 4
        width: Math.min(tile.width - 8, badgeText.implicitWidth + 8)
        height: 15
        radius: 7.5
        color: tile.current ? (tile.tones.accentEnd || "#F5B82E") : Qt.rgba(0, 0, 0, 0.62)
        Text {
            id: badgeText
            anchors.centerIn: parent
            width: parent.width - 4
            horizontalAlignment: Text.AlignHCenter
            text: tile.item.badge || ""
            textFormat: Text.PlainText
            color: tile.current ? "#1B1300" : "#ffffff"
            font.pixelSize: 8
            font.weight: Font.Black
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 6
        }
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 500
    ToolTip.text: tile.item.hint || ""
    Accessible.role: Accessible.Graphic
    Accessible.name: tile.item.hint || ""
}
