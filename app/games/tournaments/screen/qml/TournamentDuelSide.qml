import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// One side of a pair: picture, side header with its sign, the title link,
// the vote chips and the entry's earlier wins. A tap votes unless locked.
Rectangle {
    id: side
    // The side model of TournamentsScreenState.votePage / tournamentDuelModel.
    property var model: ({})
    property color accent: side.palette.leftAccent
    property bool locked: false
    property real screenWidth: 1280
    property real minimumHeight: 0
    property var palette: TournamentViews.palette(AppColors.dark)
    // Only the side of the shown arrangement bears the key.
    property bool keyed: true
    signal tapped()

    readonly property var entry: side.model && side.model.entry ? side.model.entry : ({})
    readonly property bool pending: side.model.pending === true
    readonly property bool isUserChoice: side.model.isUserChoice === true
    readonly property bool isWinner: side.model.isWinner === true
    readonly property var earlierWins: side.model.earlierWins ? side.model.earlierWins : []
    readonly property bool horizontal: TournamentViews.duelSideHorizontal(side.screenWidth, side.width)
    readonly property real pictureSize: side.horizontal ? 108 : 96
    readonly property bool emphasised: side.isUserChoice || side.isWinner || side.pending
    readonly property bool strong: side.isUserChoice || side.pending
    // "ring", "verified", "tap" or "".
    readonly property string sign: side.pending ? "ring" : side.isUserChoice ? "verified" : !side.locked ? "tap" : ""

    objectName: side.keyed ? "tournament-candidate-" + (side.entry.id !== undefined ? side.entry.id : 0) : ""
    implicitHeight: Math.max(side.minimumHeight, side.earlierWins.length > 0 ? 252 : 184, body.implicitHeight + 28)
    radius: 18
    gradient: Gradient {
        GradientStop { position: 0; color: side.palette.cardGradient[0] }
        GradientStop { position: 1; color: side.palette.cardGradient[1] }
    }
    border.width: side.strong ? 2.5 : 1.2
    border.color: side.emphasised ? side.accent : side.palette.neutralBorder
    Behavior on border.width {
        enabled: MotionPolicy.animationsEnabled
        NumberAnimation { duration: 220; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
    }
    Behavior on border.color {
        enabled: MotionPolicy.animationsEnabled
        ColorAnimation { duration: 220; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
    }
    // The accent glow of a strong border.
    RectangularGlow {
        objectName: "tournament-candidate-glow"
        anchors.fill: parent
        z: -1
        glowRadius: 10
        spread: 0.1
        cornerRadius: side.radius + glowRadius
        color: Qt.alpha(side.accent, 0.40)
        opacity: side.strong ? 1 : 0
        Behavior on opacity {
            enabled: MotionPolicy.animationsEnabled
            NumberAnimation { duration: 220; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
        }
    }

    // The keyboard votes as a tap does, on an open side only. Qt keeps an
    // item that holds the focus in the Tab chain, so a side that locks gives
    // up the focus first.
    activeFocusOnTab: true
    function syncTabFocus() {
        if (side.locked && side.activeFocus)
            side.focus = false;
        side.activeFocusOnTab = !side.locked;
    }
    onLockedChanged: side.syncTabFocus()
    Component.onCompleted: side.syncTabFocus()
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat && !side.locked) {
            event.accepted = true;
            side.tapped();
        }
    }
    FocusRing {
        objectName: "tournament-candidate-focus"
        shown: side.activeFocus && !side.locked
    }

    MouseArea {
        objectName: "tournament-candidate-tap"
        anchors.fill: parent
        enabled: !side.locked
        cursorShape: side.locked ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: side.tapped()
    }

    ColumnLayout {
        id: body
        x: 14
        y: 14
        width: side.width - 28
        spacing: 12

        GridLayout {
            Layout.fillWidth: true
            columns: side.horizontal ? 2 : 1
            columnSpacing: 14
            rowSpacing: 10

            Rectangle {
                Layout.preferredWidth: side.pictureSize + 6
                Layout.preferredHeight: side.pictureSize + 6
                Layout.alignment: side.horizontal ? Qt.AlignTop : Qt.AlignLeft
                radius: 16
                color: Qt.alpha(side.accent, 0.85)
                TournamentEntrySquarePoster {
                    objectName: "tournament-candidate-picture"
                    x: 3
                    y: 3
                    size: side.pictureSize
                    entryTitle: side.entry.title !== undefined ? side.entry.title : ""
                    entryImage: side.entry.image !== undefined ? side.entry.image : ""
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    TournamentLiveDot {
                        color: side.accent
                    }
                    Text {
                        Layout.fillWidth: true
                        text: (side.model.sideLabel !== undefined ? side.model.sideLabel : "").toUpperCase()
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        font.weight: Font.Bold
                        font.letterSpacing: 0.8
                        color: side.palette.mutedText
                    }
                    BusyIndicator {
                        objectName: "tournament-candidate-pending"
                        visible: side.sign === "ring"
                        running: visible
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                    }
                    AppIcon {
                        objectName: "tournament-candidate-verified"
                        visible: side.sign === "verified"
                        name: "verified"
                        size: 18
                        color: side.accent
                    }
                    AppIcon {
                        objectName: "tournament-candidate-tap-hint"
                        visible: side.sign === "tap"
                        name: "touch_app"
                        size: 18
                        color: side.palette.mutedText
                    }
                }

                TournamentEntryTitleLink {
                    objectName: "tournament-candidate-title"
                    Layout.fillWidth: true
                    entry: side.entry
                    maxLines: 2
                    underline: true
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    color: side.palette.text
                }

                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    Rectangle {
                        width: votesText.implicitWidth + 16
                        height: 24
                        radius: 12
                        color: side.palette.chipBackground
                        border.color: side.palette.chipBorder
                        Text {
                            id: votesText
                            objectName: "tournament-candidate-votes"
                            anchors.centerIn: parent
                            text: AppTexts.fill(qsTr("{count} голосов"),
                                                {"count": TournamentViews.formatVoteCount(side.model.pairVotes !== undefined ? side.model.pairVotes : 0)})
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: side.palette.text
                        }
                    }
                    Rectangle {
                        width: shareText.implicitWidth + 16
                        height: 24
                        radius: 12
                        color: Qt.alpha(side.accent, 0.14)
                        border.color: Qt.alpha(side.accent, 0.4)
                        Text {
                            id: shareText
                            objectName: "tournament-candidate-share"
                            anchors.centerIn: parent
                            text: TournamentViews.formatVotePercent(false, side.model.percent !== undefined ? side.model.percent : 0)
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.Bold
                            color: side.palette.text
                        }
                    }
                }
            }
        }

        TournamentDefeatedOpponentsStrip {
            Layout.fillWidth: true
            visible: side.earlierWins.length > 0
            results: side.earlierWins.slice(0, 10)
            palette: side.palette
        }
        TournamentDefeatedOpponentsEmpty {
            Layout.fillWidth: true
            visible: side.earlierWins.length === 0
            palette: side.palette
        }
    }
}
