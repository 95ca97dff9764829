pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// "Побеждены ранее" with small avatars of the first opponents (1 to 4 by
// width) and a "+N" pill for the rest.
RowLayout {
    id: strip
    property var opponents: []
    property color accent: AppColors.primary
    property var palette: TournamentViews.palette(AppColors.dark)
    readonly property int avatars: Math.min(strip.opponents.length, TournamentViews.earlierWinsAvatars(strip.width > 0 ? strip.width : Window.width))
    readonly property int leftOut: strip.opponents.length - strip.avatars

    objectName: "tournament-earlier-wins"
    spacing: 4

    AppIcon {
        name: "history"
        size: 16
        color: strip.accent
    }
    Text {
        Layout.fillWidth: true
        text: qsTr("Побеждены ранее")
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 12
        color: strip.palette.mutedText
    }
    Repeater {
        model: strip.opponents.slice(0, strip.avatars)
        delegate: TournamentOpponentAvatar {
            required property var modelData
            objectName: "tournament-earlier-win-avatar"
            opponent: modelData
            size: 24
        }
    }
    TournamentInfoPill {
        objectName: "tournament-earlier-wins-more"
        visible: strip.leftOut > 0
        text: "+" + strip.leftOut
    }
}
