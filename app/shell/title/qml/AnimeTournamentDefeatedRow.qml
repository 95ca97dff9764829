import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// One beaten opponent: its picture, the round, its name and the duel's votes.
Rectangle {
    id: row
    property var model: ({})
    property var tones: ({})

    objectName: row.model.key || ""
    height: Math.max(70, texts.implicitHeight + 16)
    radius: 14
    color: Qt.alpha(row.tones.accentStart || "#4A90FF", 0.07)
    border.width: 1
    border.color: Qt.alpha(row.tones.border || "#333C5C", 0.8)

    Rectangle {
        id: picture
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 68
        height: 54
        radius: 10
        color: Qt.alpha(row.tones.accentMiddle || "#8B5CF6", 0.35)
        Text {
            anchors.centerIn: parent
            visible: (row.model.image || "") === ""
            text: row.model.letter || "?"
            textFormat: Text.PlainText
            // The tint is faint: on the light panel it stays light.
            color: row.tones.text || "#ffffff"
            font.pixelSize: 22
            font.weight: Font.Black
        }
        // A rounded box, not a circle: the round picture would stretch
        // its disc into an ellipse.
        RoundedClip {
            objectName: "anime-tournament-defeated-picture"
            anchors.fill: parent
            visible: (row.model.image || "") !== ""
            radius: 10
            AppImage {
                anchors.fill: parent
                source: row.model.image || ""
                fillMode: Image.PreserveAspectCrop
            }
        }
    }
    Column {
        id: texts
        anchors.left: picture.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Rectangle {
            width: chipRow.implicitWidth + 14
            height: 22
            radius: 11
            color: Qt.alpha(row.tones.finishedAccent || "#F5C84C", 0.18)
            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 4
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "check"; size: 13; color: row.tones.finishedAccent || "#F5C84C" }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.model.round || ""
                    textFormat: Text.PlainText
                    color: row.tones.text || "#ffffff"
                    font.pixelSize: 11
                    font.weight: Font.Bold
                }
            }
        }
        Text {
            width: parent.width
            text: row.model.label || ""
            textFormat: Text.PlainText
            color: row.tones.text || "#ffffff"
            font.pixelSize: 14
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 4
        }
        Text {
            text: row.model.votes || ""
            textFormat: Text.PlainText
            color: row.tones.secondaryText || "#A9B3CC"
            font.pixelSize: 12
        }
    }
}
