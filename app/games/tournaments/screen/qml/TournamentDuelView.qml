import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// One pair as a card: the header with the question and the pair's status,
// both sides with the emblem between them, and the all-rounds vote bar.
// Without entry A nothing; without entry B the free-win view.
Item {
    id: duel
    // tournamentDuelModel: {id, hasA, hasB, active, locked, inFlight,
    // entryA, sideA, sideB, anyEarlierWins}.
    property var pair: ({})
    property string question
    property real screenWidth: 1280
    // The vote frame in the header (desktop).
    property bool showFrame: false
    property bool frameWaiting: false
    property bool frameHasBack: false
    property bool frameHasSkip: false
    property var palette: TournamentViews.palette(AppColors.dark)
    // The vote page's card key this card was made for.
    property string key
    signal vote(int matchId, int entryId)
    signal back()
    signal skip()

    readonly property bool hasA: duel.pair.hasA === true
    readonly property bool hasB: duel.pair.hasB === true
    readonly property bool locked: duel.pair.locked === true
    readonly property bool inFlight: duel.pair.inFlight === true
    readonly property bool wide: TournamentViews.duelWide(duel.width)
    readonly property real sideFloor: TournamentViews.duelSideFloor(duel.wide, duel.pair.anyEarlierWins === true)

    implicitHeight: !duel.hasA ? 0 : !duel.hasB ? byeView.implicitHeight : card.implicitHeight
    visible: duel.hasA

    TournamentByeView {
        id: byeView
        width: duel.width
        visible: duel.hasA && !duel.hasB
        entry: duel.pair.entryA ? duel.pair.entryA : ({})
        palette: duel.palette
    }

    Rectangle {
        id: card
        objectName: "tournament-match-" + (duel.pair.id !== undefined ? duel.pair.id : 0)
        visible: duel.hasA && duel.hasB
        width: duel.width
        implicitHeight: content.implicitHeight + 32
        height: implicitHeight
        radius: 24
        clip: true
        gradient: Gradient {
            GradientStop { position: 0; color: duel.palette.shareCardGradient[0] }
            GradientStop { position: 0.5; color: duel.palette.shareCardGradient[1] }
            GradientStop { position: 1; color: duel.palette.shareCardGradient[2] }
        }
        border.color: duel.palette.cardBorder
        border.width: 1

        TournamentDuelPatternPainter {
            objectName: "tournament-duel-pattern"
            anchors.fill: parent
            color: duel.palette.patternColor
            radius: card.radius
        }
        ProgressBar {
            objectName: "tournament-duel-progress"
            visible: duel.inFlight
            indeterminate: true
            x: card.radius / 2
            width: card.width - card.radius
        }

        ColumnLayout {
            id: content
            x: 16
            y: 16
            width: card.width - 32
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Rectangle {
                    Layout.preferredHeight: 28
                    Layout.preferredWidth: questionRow.implicitWidth + 20
                    Layout.maximumWidth: content.width * 0.5
                    radius: 14
                    color: duel.palette.pillBackground
                    border.color: duel.palette.pillBorder
                    Row {
                        id: questionRow
                        anchors.centerIn: parent
                        spacing: 4
                        AppIcon {
                            name: "bolt"
                            size: 16
                            color: duel.inFlight ? duel.palette.inFlightAccent : duel.palette.idleAccent
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            objectName: "tournament-duel-question"
                            text: duel.question.toUpperCase()
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.Bold
                            font.letterSpacing: 0.6
                            color: duel.palette.text
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                TournamentVoteFrame {
                    visible: duel.showFrame
                    isDesktop: true
                    palette: duel.palette
                    waiting: duel.frameWaiting
                    hasBack: duel.frameHasBack
                    hasSkip: duel.frameHasSkip
                    onBack: duel.back()
                    onSkip: duel.skip()
                }
                TournamentStatusPill {
                    objectName: "tournament-duel-status"
                    palette: duel.palette
                    text: duel.pair.active === true ? "LIVE" : "CLOSED"
                }
            }

            // Wide: side, emblem, side in a row; the bar below.
            RowLayout {
                objectName: "tournament-duel-wide"
                visible: duel.wide
                Layout.fillWidth: true
                spacing: 12
                TournamentDuelSide {
                    id: wideLeft
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: Math.max(wideLeft.implicitHeight, wideRight.implicitHeight)
                    visible: duel.wide
                    keyed: duel.wide
                    model: duel.pair.sideA ? duel.pair.sideA : ({})
                    accent: duel.palette.leftAccent
                    locked: duel.locked
                    minimumHeight: duel.sideFloor
                    screenWidth: duel.screenWidth
                    palette: duel.palette
                    onTapped: duel.vote(duel.pair.id, duel.pair.sideA.entryId)
                }
                TournamentVersusEmblem {
                    objectName: "tournament-duel-emblem"
                    Layout.alignment: Qt.AlignVCenter
                    visible: duel.wide
                    size: 94
                    compact: false
                    animateAlways: true
                    pending: duel.inFlight
                    label: duel.inFlight ? "SYNC" : "DUEL"
                    palette: duel.palette
                }
                TournamentDuelSide {
                    id: wideRight
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: Math.max(wideLeft.implicitHeight, wideRight.implicitHeight)
                    visible: duel.wide
                    keyed: duel.wide
                    model: duel.pair.sideB ? duel.pair.sideB : ({})
                    accent: duel.palette.rightAccent
                    locked: duel.locked
                    minimumHeight: duel.sideFloor
                    screenWidth: duel.screenWidth
                    palette: duel.palette
                    onTapped: duel.vote(duel.pair.id, duel.pair.sideB.entryId)
                }
            }
            TournamentVoteShareBar {
                visible: duel.wide
                keyed: duel.wide
                Layout.fillWidth: true
                leftVotes: duel.pair.sideA ? duel.pair.sideA.allRoundsVotes : 0
                rightVotes: duel.pair.sideB ? duel.pair.sideB.allRoundsVotes : 0
                caption: qsTr("ГОЛОСА ЗА ВСЕ РАУНДЫ")
                compact: false
                palette: duel.palette
            }

            // Narrow: side; compact emblem with the bar; side.
            TournamentDuelSide {
                id: narrowLeft
                visible: !duel.wide
                keyed: !duel.wide
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(narrowLeft.implicitHeight, narrowRight.implicitHeight)
                model: duel.pair.sideA ? duel.pair.sideA : ({})
                accent: duel.palette.leftAccent
                locked: duel.locked
                minimumHeight: duel.sideFloor
                screenWidth: duel.screenWidth
                palette: duel.palette
                onTapped: duel.vote(duel.pair.id, duel.pair.sideA.entryId)
            }
            RowLayout {
                objectName: "tournament-duel-narrow"
                visible: !duel.wide
                Layout.fillWidth: true
                spacing: 10
                TournamentVersusEmblem {
                    objectName: "tournament-duel-emblem-compact"
                    visible: !duel.wide
                    size: 58
                    compact: true
                    animateAlways: true
                    pending: duel.inFlight
                    label: duel.inFlight ? "SYNC" : "DUEL"
                    palette: duel.palette
                }
                TournamentVoteShareBar {
                    keyed: !duel.wide
                    Layout.fillWidth: true
                    leftVotes: duel.pair.sideA ? duel.pair.sideA.allRoundsVotes : 0
                    rightVotes: duel.pair.sideB ? duel.pair.sideB.allRoundsVotes : 0
                    caption: qsTr("ГОЛОСА ЗА ВСЕ РАУНДЫ")
                    compact: true
                    captionWhenCompact: true
                    palette: duel.palette
                }
            }
            TournamentDuelSide {
                id: narrowRight
                visible: !duel.wide
                keyed: !duel.wide
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(narrowLeft.implicitHeight, narrowRight.implicitHeight)
                model: duel.pair.sideB ? duel.pair.sideB : ({})
                accent: duel.palette.rightAccent
                locked: duel.locked
                minimumHeight: duel.sideFloor
                screenWidth: duel.screenWidth
                palette: duel.palette
                onTapped: duel.vote(duel.pair.id, duel.pair.sideB.entryId)
            }
        }
    }
}
