import QtQuick
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// One side of a round pair: picture, label, title, votes and share, and
// the opponents it beat before. With earlier wins a tap opens them in the
// defeated opponents sheet.
FocusableTapCard {
    id: side
    // {entry, label, votes, votesText, share, shareText, isWinner, isLoser, earlierWins}
    property var model: ({})
    readonly property var facts: side.model ? side.model : ({})
    property color accent: side.palette.leftAccent
    property real windowWidth: Window.width
    property var palette: TournamentViews.palette(AppColors.dark)

    readonly property var entry: side.facts.entry ? side.facts.entry : ({})
    readonly property string entryId: side.entry.id !== undefined ? String(side.entry.id) : "0"
    readonly property var earlierWins: side.facts.earlierWins ? side.facts.earlierWins : []
    readonly property bool hasWins: side.earlierWins.length > 0
    readonly property bool isWinner: side.facts.isWinner === true
    readonly property bool isLoser: side.facts.isLoser === true
    readonly property color tone: side.isWinner ? side.palette.winnerAccent : side.isLoser ? side.palette.roseAccent : side.accent
    readonly property string headingIcon: side.isWinner ? "military_tech" : side.isLoser ? "shield" : "bolt"
    readonly property bool compact: TournamentViews.roundSideCompact(side.windowWidth, side.width)
    readonly property var compactLayout: TournamentViews.roundCompactSide(side.windowWidth, side.width)
    readonly property bool shareBelow: side.compactLayout.shareBelow === true
    readonly property string shareText: side.facts.shareText !== undefined ? side.facts.shareText : ""
    readonly property string votesText: side.facts.votesText !== undefined ? side.facts.votesText : ""

    objectName: "tournament-round-side-" + side.entryId
    implicitHeight: Math.max(side.hasWins ? (side.compact ? 142 : 148) : 0, body.implicitHeight + 24)
    borderRadius: 16
    tapAction: side.hasWins ? function() {
        opener.showTournamentDefeatedOpponentsSheet(side.entry, side.earlierWins);
    } : null

    TournamentDefeatedOpponentsOpener {
        id: opener
    }

    Rectangle {
        objectName: "tournament-round-side-card"
        width: side.width
        height: side.height
        radius: 16
        color: Qt.alpha(side.accent, side.hasWins ? 0.12 : 0.07)
        border.width: side.hasWins ? 1.6 : 1
        border.color: Qt.alpha(side.accent, side.hasWins ? 0.7 : 0.4)
    }

    component Heading: RowLayout {
        id: heading
        property string icon
        property string label
        property color tone
        spacing: 6
        AppIcon {
            name: heading.icon
            size: 16
            color: heading.tone
        }
        Text {
            objectName: "tournament-round-side-label"
            // Not enlarged by the app's text scale.
            AppTextScale.maximum: 1
            Layout.fillWidth: true
            text: heading.label.toUpperCase()
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 11
            font.weight: Font.ExtraBold
            font.letterSpacing: 0.6
            color: heading.tone
        }
    }

    ColumnLayout {
        id: body
        x: 12
        y: 12
        width: side.width - 24
        spacing: 8

        // Roomy: one row of the square poster and the facts.
        RowLayout {
            visible: !side.compact
            Layout.fillWidth: true
            spacing: 12
            TournamentEntrySquarePoster {
                Layout.alignment: Qt.AlignTop
                size: 50
                entryTitle: side.entry.title !== undefined ? side.entry.title : ""
                entryImage: side.entry.image !== undefined ? side.entry.image : ""
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Heading {
                    Layout.fillWidth: true
                    icon: side.headingIcon
                    label: side.facts.label !== undefined ? side.facts.label : ""
                    tone: side.tone
                }
                TournamentEntryTitleLink {
                    objectName: "tournament-round-side-title"
                    Layout.fillWidth: true
                    entry: side.entry
                    maxLines: 2
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: side.palette.text
                }
                Row {
                    spacing: 6
                    TournamentInfoPill {
                        text: side.votesText
                    }
                    TournamentInfoPill {
                        objectName: side.compact ? "" : "tournament-round-side-percent-" + side.entryId
                        text: side.shareText
                    }
                }
            }
        }

        // Compact: the heading row with the share box beside it, or the
        // share bar below.
        RowLayout {
            objectName: side.compact ? "tournament-round-side-heading-" + side.entryId : ""
            visible: side.compact
            Layout.fillWidth: true
            spacing: 10
            TournamentEntryPoster {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: side.compactLayout.posterWidth
                Layout.preferredHeight: side.compactLayout.posterHeight
                entryTitle: side.entry.title !== undefined ? side.entry.title : ""
                entryImage: side.entry.image !== undefined ? side.entry.image : ""
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 4
                Heading {
                    Layout.fillWidth: true
                    icon: side.headingIcon
                    label: side.facts.label !== undefined ? side.facts.label : ""
                    tone: side.tone
                }
                TournamentEntryTitleLink {
                    objectName: "tournament-round-side-title"
                    Layout.fillWidth: true
                    entry: side.entry
                    maxLines: side.compactLayout.narrow ? 3 : 4
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: side.palette.text
                }
            }
            Rectangle {
                objectName: side.compact && !side.shareBelow ? "tournament-round-side-percent-" + side.entryId : ""
                visible: !side.shareBelow
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 76
                Layout.preferredHeight: shareColumn.implicitHeight + 12
                radius: 14
                color: Qt.alpha(side.tone, 0.16)
                border.color: Qt.alpha(side.tone, 0.45)
                Accessible.role: Accessible.StaticText
                Accessible.name: AppTexts.fill(qsTr("Доля голосов {percent}, {votes}"),
                                               {"percent": side.shareText, "votes": side.votesText})
                Column {
                    id: shareColumn
                    anchors.centerIn: parent
                    width: parent.width - 8
                    Text {
                        width: parent.width
                        text: side.shareText
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 9
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        font.pixelSize: 16
                        font.weight: Font.Black
                        color: side.tone
                    }
                    Text {
                        width: parent.width
                        text: side.votesText
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 8
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        font.pixelSize: 11
                        color: side.palette.mutedText
                    }
                }
            }
        }
        Rectangle {
            objectName: side.compact && side.shareBelow ? "tournament-round-side-percent-" + side.entryId : ""
            visible: side.compact && side.shareBelow
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            radius: 10
            color: Qt.alpha(side.tone, 0.14)
            border.color: Qt.alpha(side.tone, 0.4)
            Accessible.role: Accessible.StaticText
            Accessible.name: AppTexts.fill(qsTr("Доля голосов {percent}, {votes}"),
                                           {"percent": side.shareText, "votes": side.votesText})
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: side.shareText
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Black
                color: side.tone
            }
            Text {
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: side.votesText
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: side.palette.mutedText
            }
        }
        TournamentEarlierWinsStrip {
            visible: side.hasWins
            Layout.fillWidth: true
            opponents: side.earlierWins
            accent: side.accent
        }
    }
}
