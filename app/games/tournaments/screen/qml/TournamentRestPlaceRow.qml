import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// One place below the podium: the place badge, the poster, the title with
// its subtitle or source titles and three facts. A linked row opens the
// anime.
FocusableTapCard {
    id: row
    // tournamentStandingEntryVariant
    property var entry: ({})
    property real windowWidth: Window.width
    property var palette: TournamentViews.palette(AppColors.dark)

    readonly property string entryId: row.entry.id !== undefined ? String(row.entry.id) : "0"
    readonly property int place: row.entry.place !== undefined ? row.entry.place : 0
    readonly property color tone: TournamentViews.placeColor(row.place, AppColors.dark, AppColors.primary)
    readonly property bool linked: row.entry.sourcePostId > 0
    readonly property bool compact: row.windowWidth < 600 || row.width < 520
    readonly property string secondLine: row.entry.subtitleText !== undefined && row.entry.subtitleText !== ""
                                         ? row.entry.subtitleText : (row.entry.sourceLine !== undefined ? row.entry.sourceLine : "")

    objectName: "tournament-final-rest-result-" + row.entryId
    implicitHeight: line.implicitHeight + 20
    borderRadius: 16
    tapAction: row.linked ? function() { TournamentEntryAnime.open(row, row.entry.sourcePostId, row.entry.title); } : null

    Rectangle {
        width: row.width
        height: row.height
        radius: 16
        color: row.palette.cardGradient[0]
        border.color: row.palette.cardBorder
    }

    component PlaceBadge: Rectangle {
        id: badge
        property int place: 0
        property color tone
        property string key
        objectName: badge.key
        width: 36
        height: 36
        radius: 18
        color: Qt.alpha(badge.tone, 0.14)
        Text {
            anchors.centerIn: parent
            text: String(badge.place)
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.Black
            color: badge.tone
        }
    }

    RowLayout {
        id: line
        x: 10
        y: 10
        width: row.width - 20
        spacing: 12

        PlaceBadge {
            visible: !row.compact
            place: row.place
            tone: row.tone
            key: row.compact ? "" : "tournament-final-rest-place-" + row.entryId
        }
        TournamentEntrySquarePoster {
            objectName: row.compact ? "" : "tournament-final-rest-poster-" + row.entryId
            visible: !row.compact
            size: 54
            entryTitle: row.entry.title !== undefined ? row.entry.title : ""
            entryImage: row.entry.image !== undefined ? row.entry.image : ""
        }
        ColumnLayout {
            visible: row.compact
            Layout.alignment: Qt.AlignTop
            spacing: 6
            TournamentEntryPoster {
                objectName: row.compact ? "tournament-final-rest-poster-" + row.entryId : ""
                Layout.preferredWidth: 62
                Layout.preferredHeight: 86
                entryTitle: row.entry.title !== undefined ? row.entry.title : ""
                entryImage: row.entry.image !== undefined ? row.entry.image : ""
            }
            PlaceBadge {
                Layout.alignment: Qt.AlignHCenter
                place: row.place
                tone: row.tone
                key: row.compact ? "tournament-final-rest-place-" + row.entryId : ""
            }
        }
        ColumnLayout {
            objectName: "tournament-final-rest-info-" + row.entryId
            Layout.fillWidth: true
            spacing: 4
            TournamentEntryTitleLink {
                Layout.fillWidth: true
                entry: row.entry
                underline: row.linked
                maxLines: row.compact ? 3 : 2
                font.pixelSize: 15
                font.weight: Font.Bold
                color: row.palette.text
            }
            Text {
                objectName: "tournament-final-rest-second-line"
                Layout.fillWidth: true
                visible: row.secondLine !== ""
                text: row.secondLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: row.compact ? 2 : 1
                elide: Text.ElideRight
                font.pixelSize: 12
                color: row.palette.mutedText
            }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                TournamentInfoPill { text: row.entry.scoreText !== undefined ? row.entry.scoreText : "" }
                TournamentInfoPill { text: row.entry.recordText !== undefined ? row.entry.recordText : "" }
                TournamentInfoPill { text: row.entry.votesText !== undefined ? row.entry.votesText : "" }
            }
        }
        AppIcon {
            objectName: "tournament-final-rest-chevron"
            name: "chevron_right"
            size: 22
            color: row.linked ? AppColors.primary : row.palette.mutedText
        }
    }
}
