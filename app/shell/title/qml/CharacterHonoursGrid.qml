pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// "Турнирные достижения": the tournament places of a title's characters in
// one to four columns by width; a tile of a known tournament opens it.
Column {
    id: grid
    objectName: "anime-character-tournament-honors"
    // [{tournamentId, tournamentTitle, entryId, name, place, votes, participants, votesText, color, openable}],
    // already filtered by the page.
    property var honours: []
    property color accentColor: "#4A90FF"
    property bool compact: false
    property bool severalColumns: true
    property real textScale: AppSettings.fontScale
    signal honourTapped(var honour)

    readonly property real gap: grid.compact ? 7 : 9
    readonly property int columns: TitleMediaRules.honoursGridColumns(grid.width, grid.compact, grid.textScale,
                                                                      grid.severalColumns, grid.honours.length)
    readonly property real tileWidth: (grid.width - (grid.columns - 1) * grid.gap) / grid.columns

    visible: grid.honours.length > 0
    spacing: grid.compact ? 8 : 10

    Row {
        width: grid.width
        spacing: 9
        Rectangle {
            id: emblem
            width: grid.compact ? 28 : 32
            height: width
            radius: width / 2
            color: Qt.alpha("#F5B82E", 0.14)
            border.width: 1
            border.color: Qt.alpha("#F5B82E", 0.36)
            AppIcon {
                anchors.centerIn: parent
                name: "emoji_events"
                size: 18
                color: "#F5B82E"
            }
        }
        Text {
            width: Math.min(implicitWidth, grid.width - emblem.width - countPill.width - 24)
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Турнирные достижения")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: grid.compact ? 14 : 16
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Rectangle {
            id: countPill
            anchors.verticalCenter: parent.verticalCenter
            width: countText.implicitWidth + 16
            height: countText.implicitHeight + 6
            radius: height / 2
            color: Qt.alpha("#4A90FF", 0.11)
            Text {
                id: countText
                anchors.centerIn: parent
                text: String(grid.honours.length)
                textFormat: Text.PlainText
                color: "#4A90FF"
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }
    }
    Flow {
        objectName: "anime-character-tournament-honors-grid-columns-" + grid.columns
        width: grid.width
        spacing: grid.gap
        Repeater {
            model: grid.honours
            delegate: Rectangle {
                id: tile
                required property var modelData
                required property int index
                readonly property real pad: grid.compact ? 7 : 9
                objectName: "anime-character-tournament-honor-" + tile.modelData.tournamentId + "-"
                            + tile.modelData.entryId + "-" + tile.index
                width: grid.tileWidth
                height: Math.max(medal.height, texts.implicitHeight, stats.implicitHeight) + 2 * tile.pad
                radius: grid.compact ? 14 : 16
                border.width: 1
                border.color: Qt.alpha(tile.modelData.color, tile.modelData.place <= 3 ? 0.42 : 0.22)
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.alpha(tile.modelData.color, AppColors.dark ? 0.16 : 0.1) }
                    GradientStop { position: 1; color: Qt.alpha(AppColors.surface, AppColors.dark ? 0.76 : 0.94) }
                }
                Accessible.name: "№" + tile.modelData.place + ", " + tile.modelData.name + ", "
                                 + tile.modelData.participants + " участников, " + tile.modelData.votesText
                Accessible.description: tile.modelData.openable ? qsTr("Открыть турнир") : ""
                HonourPlaceMedallion {
                    id: medal
                    x: tile.pad
                    anchors.verticalCenter: parent.verticalCenter
                    size: grid.compact ? 38 : 44
                    place: tile.modelData.place
                    placeColor: tile.modelData.color
                }
                Column {
                    id: texts
                    x: medal.x + medal.width + (grid.compact ? 8 : 10)
                    anchors.verticalCenter: parent.verticalCenter
                    width: stats.x - x - (grid.compact ? 6 : 8)
                    spacing: grid.compact ? 4 : 5
                    Text {
                        width: parent.width
                        text: tile.modelData.name
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForeground
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Text {
                        visible: text !== ""
                        width: parent.width
                        text: tile.modelData.tournamentTitle
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
                Column {
                    id: stats
                    readonly property real wanted: votesLine.implicitWidth + 13 + 4 + 10
                    readonly property real floorWidth: (grid.compact ? 78 : 90) + (Math.min(Math.max(grid.textScale, 1), 1.8) - 1) * 12
                    width: Math.min(Math.max(stats.wanted, stats.floorWidth), grid.compact ? 168 : 184)
                    x: tile.width - width - (grid.compact ? 8 : 10)
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: grid.compact ? 5 : 6
                    Row {
                        objectName: "anime-character-tournament-honor-participants-" + tile.modelData.tournamentId
                                    + "-" + tile.modelData.entryId
                        anchors.right: parent.right
                        spacing: 4
                        AppIcon { name: "groups"; size: 13; color: AppColors.surfaceForegroundVariant }
                        Text {
                            text: String(tile.modelData.participants)
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 12
                        }
                    }
                    Row {
                        objectName: "anime-character-tournament-honor-votes-" + tile.modelData.tournamentId
                                    + "-" + tile.modelData.entryId
                        anchors.right: parent.right
                        spacing: 4
                        AppIcon { name: "how_to_vote"; size: 13; color: tile.modelData.color }
                        Text {
                            id: votesLine
                            text: tile.modelData.votesText
                            textFormat: Text.PlainText
                            color: tile.modelData.color
                            font.pixelSize: 12
                            font.weight: Font.Bold
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: tile.modelData.openable
                    cursorShape: tile.modelData.openable ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: grid.honourTapped(tile.modelData)
                }
            }
        }
    }
    Rectangle {
        visible: grid.compact
        width: grid.width
        height: 1
        color: Qt.alpha(AppColors.outline, 0.38)
    }
}
