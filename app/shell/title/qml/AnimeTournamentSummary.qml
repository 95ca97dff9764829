pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// The tournament's name, the title's line in it and the chips of votes,
// mode and round.
Column {
    id: summary
    property string tournamentId: "0"
    property var model: ({})
    property var tones: ({})

    objectName: "anime-tournament-summary-" + summary.tournamentId
    spacing: 8

    Text {
        width: summary.width
        text: summary.model.title || ""
        textFormat: Text.PlainText
        color: summary.tones.text || "#ffffff"
        font.pixelSize: 18
        font.weight: Font.Black
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: 4
    }
    Row {
        visible: (summary.model.entryLine || "") !== ""
        width: summary.width
        spacing: 6
        AppIcon {
            id: entryIcon
            name: summary.model.entryIcon || "bolt"
            size: 16
            color: summary.tones.accentEnd || "#F5B82E"
        }
        Text {
            width: summary.width - entryIcon.width - 6
            text: summary.model.entryLine || ""
            textFormat: Text.PlainText
            color: summary.tones.secondaryText || "#A9B3CC"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
        }
    }
    Flow {
        width: summary.width
        spacing: 6
        Repeater {
            model: summary.model.chips || []
            delegate: Rectangle {
                required property string modelData
                width: chipText.implicitWidth + 18
                height: 26
                radius: 13
                color: Qt.alpha(summary.tones.accentStart || "#4A90FF", 0.14)
                border.width: 1
                border.color: Qt.alpha(summary.tones.accentStart || "#4A90FF", 0.35)
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: parent.modelData
                    textFormat: Text.PlainText
                    color: summary.tones.text || "#ffffff"
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
        }
    }
}
