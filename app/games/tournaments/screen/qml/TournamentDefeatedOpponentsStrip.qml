pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// "Побеждены": one chip per beaten opponent in a sideways strip.
Rectangle {
    id: strip
    property var results: []
    property var palette: TournamentViews.palette(AppColors.dark)

    objectName: "tournament-defeated-strip"
    implicitHeight: column.implicitHeight + 20
    radius: 14
    color: strip.palette.chipBackground
    border.color: strip.palette.neutralBorder
    border.width: 1

    Column {
        id: column
        x: 10
        y: 10
        width: strip.width - 20
        spacing: 8
        Row {
            spacing: 6
            AppIcon {
                name: "local_fire_department"
                size: 16
                color: strip.palette.inFlightAccent
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: qsTr("Побеждены")
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: strip.palette.text
                anchors.verticalCenter: parent.verticalCenter
            }
            TournamentStatusPill {
                objectName: "tournament-defeated-count"
                palette: strip.palette
                text: String(strip.results.length)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        ListView {
            objectName: "tournament-defeated-list"
            width: parent.width
            height: 58
            orientation: ListView.Horizontal
            spacing: 7
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: strip.results
            delegate: TournamentDefeatedOpponentChip {
                required property var modelData
                opponent: modelData
                palette: strip.palette
            }
        }
    }
}
