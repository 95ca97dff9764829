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

    // The emblem, 9, the title, 6, the count.
    Row {
        width: grid.width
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
        Item { width: 9; height: 1 }
        Text {
            id: heading
            objectName: "anime-character-tournament-honors-title"
            width: Math.max(0, Math.min(implicitWidth, grid.width - emblem.width - countPill.width - 15))
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Турнирные достижения")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: grid.compact ? 14 : 16
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Item { width: 6; height: 1 }
        Rectangle {
            id: countPill
            objectName: "anime-character-tournament-honors-count"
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
    // The grid, and in the compact form the divider 7 under it.
    Column {
        width: grid.width
        spacing: 7
        // Rows of exactly `columns` tiles: a Flow wraps the last tile of a row
        // whenever the tiles' fractional widths add up a hair over the width.
        Grid {
            objectName: "anime-character-tournament-honors-grid-columns-" + grid.columns
            width: grid.width
            columns: grid.columns
            rowSpacing: grid.gap
            columnSpacing: grid.gap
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
                    readonly property bool podium: tile.modelData.place >= 1 && tile.modelData.place <= 3
                    radius: grid.compact ? 14 : 16
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.alpha(tile.modelData.color, tile.podium ? 0.42 : 0.22)
                    Accessible.role: tile.modelData.openable ? Accessible.Button : Accessible.StaticText
                    Accessible.name: "№" + tile.modelData.place + ", " + tile.modelData.name + ", "
                                     + tile.modelData.participants + " участников, " + tile.modelData.votesText
                    Accessible.description: tile.modelData.openable ? qsTr("Открыть турнир") : ""
                    // The podium's glow: blur 14, 5 inside the tile's edges, 5 down.
                    SoftShadow {
                        objectName: "anime-character-tournament-honor-glow-" + tile.index
                        visible: tile.podium
                        z: -2
                        anchors.fill: parent
                        anchors.margins: 5
                        cornerRadius: Math.max(0, tile.radius - 5)
                        blurRadius: 14
                        offsetY: 5
                        color: tile.modelData.color
                        shadowOpacity: 0.2
                    }
                    // From the place colour at the top left to the surface at the bottom right.
                    DiagonalGradientPainter {
                        objectName: "anime-character-tournament-honor-fill-" + tile.index
                        z: -1
                        anchors.fill: parent
                        radius: tile.radius
                        from: Qt.alpha(tile.modelData.color, AppColors.dark ? 0.16 : 0.1)
                        to: Qt.alpha(AppColors.surface, AppColors.dark ? 0.76 : 0.94)
                    }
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
                                width: Math.max(0, Math.min(implicitWidth, stats.width - 17))
                                horizontalAlignment: Text.AlignRight
                                elide: Text.ElideRight
                                maximumLineCount: 1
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
                                width: Math.max(0, Math.min(implicitWidth, stats.width - 17))
                                horizontalAlignment: Text.AlignRight
                                elide: Text.ElideRight
                                maximumLineCount: 1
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
            objectName: "anime-character-tournament-honors-divider"
            visible: grid.compact
            width: grid.width
            height: 1
            color: Qt.alpha(AppColors.outline, 0.38)
        }
    }
}
