pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The five-second countdown into the next episode over a dimmed picture:
// the ring beside (or above) three ways out: the previous episode, this one
// from the start, the next one at once.
Item {
    id: panel
    objectName: "watch-next-episode-panel"
    required property AnimeWatchTabState tabState
    // nextEpisodeCountdownValue(): "from", "to", "secondsLeft", "startedAtMs".
    property var countdown: ({})
    property bool fullscreenPage: false
    property color accent: "#4A90FF"
    readonly property var rules: PlayerPanelRules.nextPanel(panel.width, panel.height, panel.fullscreenPage)
    readonly property bool compact: panel.rules.density !== "regular"
    readonly property real sizeFactor: panel.rules.density === "regular" ? 1 : panel.rules.density === "compact" ? 0.88 : 0.76
    readonly property int fromIndex: panel.countdown.from !== undefined ? panel.countdown.from : -1
    readonly property int toIndex: panel.countdown.to !== undefined ? panel.countdown.to : -1
    readonly property bool hasPrevious: panel.tabState !== null && panel.fromIndex - 1 >= 0
                                        && panel.fromIndex - 1 < panel.tabState.episodeCount

    TapHandler {
        property string sharesPressBecause: "it acts on no press; the panel's tiles do"
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.14) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.5) }
        }
    }

    component PanelAction: Rectangle {
        id: tile
        property string caption
        property string title
        property string iconName
        property bool iconAfter: false
        property bool highlighted: false
        signal activated()
        height: Math.round(52 * panel.sizeFactor)
        radius: Math.round(14 * panel.sizeFactor)
        color: tile.highlighted ? panel.accent : Qt.rgba(1, 1, 1, hover.hovered ? 0.16 : 0.08)
        AppIcon {
            id: leadIcon
            visible: !tile.iconAfter
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: tile.iconName
            size: Math.round(20 * panel.sizeFactor)
            color: "white"
        }
        Column {
            x: tile.iconAfter ? 14 : leadIcon.x + leadIcon.width + 10
            width: tile.width - x - (tile.iconAfter ? trailIcon.width + 24 : 14)
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                text: tile.caption
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.72)
                font.pixelSize: Math.round(11 * panel.sizeFactor)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                text: tile.title
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: Math.round(15 * panel.sizeFactor)
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        AppIcon {
            id: trailIcon
            visible: tile.iconAfter
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: tile.iconName
            size: Math.round(20 * panel.sizeFactor)
            color: "white"
        }
        HoverHandler {
            id: hover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: {
                panel.tabState._scheduleControlsAutoHide();
                tile.activated();
            }
        }
    }

    Rectangle {
        id: card
        objectName: "watch-next-episode-card"
        anchors.centerIn: parent
        width: panel.rules.width
        height: body.implicitHeight + 2 * panel.rules.spacing
        radius: Math.round(22 * panel.sizeFactor)
        color: Qt.rgba(0.06, 0.07, 0.1, 0.9)
        border.color: Qt.rgba(1, 1, 1, 0.12)
        Behavior on width { NumberAnimation { duration: 200 } }
        Behavior on height { NumberAnimation { duration: 200 } }

        Grid {
            id: body
            anchors.centerIn: parent
            columns: panel.rules.stacked ? 1 : 2
            spacing: panel.rules.spacing
            readonly property real innerWidth: panel.rules.width - 2 * panel.rules.spacing

            Column {
                id: countdownColumn
                objectName: "watch-next-episode-countdown"
                width: panel.rules.stacked ? body.innerWidth : panel.rules.columnWidth
                spacing: 6
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(countdownColumn.width, autoText.implicitWidth + 16)
                    height: autoText.implicitHeight + 6
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.12)
                    Text {
                        id: autoText
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, countdownColumn.width - 16)
                        text: qsTr("Автопереход")
                        color: "white"
                        font.pixelSize: Math.round(11 * panel.sizeFactor)
                        elide: Text.ElideRight
                    }
                }
                AutoAdvanceCountdownRing {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: Math.min(countdownColumn.width, panel.compact ? 56 : 88)
                    secondsLeft: panel.countdown.secondsLeft !== undefined ? panel.countdown.secondsLeft : 0
                    startedAtMs: panel.countdown.startedAtMs !== undefined ? panel.countdown.startedAtMs : 0
                    compact: panel.compact
                    color: panel.accent
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, countdownColumn.width)
                    text: qsTr("Переключаем…")
                    color: Qt.rgba(1, 1, 1, 0.72)
                    font.pixelSize: Math.round(11 * panel.sizeFactor)
                    elide: Text.ElideRight
                }
            }

            Column {
                width: panel.rules.stacked ? body.innerWidth : body.innerWidth - countdownColumn.width - body.spacing
                spacing: Math.round(8 * panel.sizeFactor)
                PanelAction {
                    objectName: "watch-next-episode-previous"
                    visible: panel.hasPrevious
                    width: parent.width
                    caption: qsTr("Предыдущая")
                    title: panel.hasPrevious ? panel.tabState._episodeNumberCaption(panel.fromIndex - 1) : ""
                    iconName: "arrow_back"
                    onActivated: panel.tabState.playPreviousFromCountdown()
                }
                PanelAction {
                    objectName: "watch-next-episode-restart"
                    width: parent.width
                    caption: qsTr("Текущая серия")
                    title: qsTr("Сначала")
                    iconName: "replay"
                    onActivated: panel.tabState.restartFromCountdown()
                }
                PanelAction {
                    objectName: "watch-next-episode-next"
                    width: parent.width
                    caption: qsTr("Следующая")
                    title: panel.toIndex >= 0 ? panel.tabState._episodeNumberCaption(panel.toIndex) : ""
                    iconName: "arrow_forward"
                    iconAfter: true
                    highlighted: true
                    onActivated: panel.tabState.advanceToCountdownTarget()
                }
            }
        }
    }
}
