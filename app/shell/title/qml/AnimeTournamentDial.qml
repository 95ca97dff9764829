import QtQuick
import Quorvinel.Core.Ui

// The card's status pill over the round dial: the countdown of a live
// round, a dash while paused, the votes of a finished tournament; the ring
// in the state's accent.
Item {
    id: dial
    property string tournamentId: "0"
    property var model: ({})
    property var tones: ({})
    readonly property color accent: dial.model.accent === "finished" ? (dial.tones.finishedAccent || "#F5C84C")
                                  : dial.model.accent === "paused" ? (dial.tones.pausedAccent || "#FFB04A")
                                  : (dial.tones.liveAccent || "#FF5A6E")

    objectName: "anime-tournament-countdown-" + dial.tournamentId
    implicitHeight: pill.height + 10 + ring.height

    Rectangle {
        id: pill
        anchors.horizontalCenter: parent.horizontalCenter
        width: pillRow.implicitWidth + 18
        height: 24
        radius: 12
        color: Qt.alpha(dial.accent, 0.16)
        border.width: 1
        border.color: Qt.alpha(dial.accent, 0.55)
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 4
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: dial.model.icon || "sensors"; size: 14; color: dial.accent }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: dial.model.pill || ""
                textFormat: Text.PlainText
                color: dial.accent
                font.pixelSize: 11
                font.weight: Font.Black
                font.letterSpacing: 0.8
            }
        }
    }

    Item {
        id: ring
        anchors.horizontalCenter: parent.horizontalCenter
        y: pill.height + 10
        width: 94
        height: 94
        TournamentDialPainter {
            anchors.fill: parent
            color: dial.accent
            secondColor: dial.tones.accentMiddle || "#8B5CF6"
            live: dial.model.accent === "live"
        }
        Column {
            anchors.centerIn: parent
            width: ring.width - 22
            spacing: 1
            Text {
                objectName: "anime-tournament-dial-caption-" + dial.tournamentId
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: dial.model.caption || ""
                textFormat: Text.PlainText
                color: dial.tones.secondaryText || "#A9B3CC"
                font.pixelSize: 9
                font.weight: Font.Bold
                font.letterSpacing: 0.6
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 7
            }
            Text {
                objectName: "anime-tournament-dial-value-" + dial.tournamentId
                width: parent.width
                height: 36
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: dial.model.value || ""
                textFormat: Text.PlainText
                color: dial.tones.text || "#ffffff"
                font.pixelSize: 20
                font.weight: Font.Black
                wrapMode: Text.Wrap
                maximumLineCount: 2
                fontSizeMode: Text.Fit
                minimumPixelSize: 9
            }
        }
    }
}
