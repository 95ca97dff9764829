import QtQuick
import Quorvinel.Core.Ui

// The header with its count over the poster row, or, for a finished
// tournament without a counted win yet, the history placeholder.
Column {
    id: strip
    property string tournamentId: "0"
    property var model: ({})
    property var tones: ({})
    signal sheetRequested()

    objectName: "anime-tournament-poster-strip-" + strip.tournamentId
    spacing: 8

    Row {
        spacing: 8
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: strip.model.header || ""
            textFormat: Text.PlainText
            color: strip.tones.text || "#ffffff"
            font.pixelSize: 13
            font.weight: Font.Black
        }
        Rectangle {
            visible: (strip.model.count || 0) > 0
            anchors.verticalCenter: parent.verticalCenter
            width: countText.implicitWidth + 12
            height: 20
            radius: 10
            color: Qt.alpha(strip.tones.accentStart || "#4A90FF", 0.18)
            Text {
                id: countText
                anchors.centerIn: parent
                text: strip.model.count || 0
                textFormat: Text.PlainText
                color: strip.tones.text || "#ffffff"
                font.pixelSize: 11
                font.weight: Font.Bold
            }
        }
    }
    Rectangle {
        objectName: "anime-tournament-history-placeholder-" + strip.tournamentId
        visible: strip.model.placeholder === true
        width: strip.width
        height: 100
        radius: 14
        color: Qt.alpha(strip.tones.accentStart || "#4A90FF", 0.08)
        border.width: 1
        border.color: Qt.alpha(strip.tones.border || "#333C5C", 0.9)
        Row {
            anchors.centerIn: parent
            width: parent.width - 24
            spacing: 8
            AppIcon { id: historyIcon; anchors.verticalCenter: parent.verticalCenter; name: "history"; size: 20; color: strip.tones.secondaryText || "#A9B3CC" }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - historyIcon.width - 8
                text: strip.model.placeholderText || ""
                textFormat: Text.PlainText
                color: strip.tones.secondaryText || "#A9B3CC"
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
    }
    AnimeTournamentPosterRow {
        visible: strip.model.placeholder !== true
        width: strip.width
        tournamentId: strip.tournamentId
        items: strip.model.items || []
        count: strip.model.count || 0
        finished: strip.model.finished === true
        moreOpensSheet: strip.model.moreOpensSheet === true
        tones: strip.tones
        onSheetRequested: strip.sheetRequested()
    }
}
