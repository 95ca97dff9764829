pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The card that holds the inline player; made afresh on every player view
// revision. It shows the controller's video, a busy indicator while a start
// runs and the start's error over the picture; with none of these, the
// chosen episode.
Rectangle {
    id: card
    objectName: "watch-player-card"
    required property AnimeWatchTabState tabState
    property color accent: "#4A90FF"
    readonly property int revision: card.tabState.playerViewRevision
    readonly property bool hasController: card.tabState.playerController !== null
    readonly property bool loading: card.tabState.playerLoading
    readonly property string errorText: card.tabState.playerErrorText
    radius: 16
    clip: true
    antialiasing: true
    color: "#0B0E14"
    border.color: AppColors.outlineVariant
    border.width: 1

    Repeater {
        model: [card.revision]
        delegate: Item {
            id: content
            required property int modelData
            objectName: "watch-player-area-v" + content.modelData
            width: card.width
            height: card.height

            WatchVideoSurface {
                anchors.fill: parent
                visible: card.hasController
                tabState: card.tabState
            }
            Text {
                objectName: "watch-seek-badge"
                readonly property string badge: card.tabState && card.revision >= 0 ? card.tabState.seekBadgeText() : ""
                visible: badge !== ""
                anchors.verticalCenter: parent.verticalCenter
                readonly property bool forward: card.tabState !== null && card.revision >= 0 && card.tabState.seekBadgeForward()
                x: forward ? parent.width * 0.75 - width / 2 : parent.width * 0.25 - width / 2
                text: badge
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 28
                font.bold: true
            }
            Column {
                visible: !card.hasController && !card.loading && card.errorText === ""
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 8
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "play_circle"
                    size: 52
                    color: card.accent
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: card.tabState.episodeLabelWithTitle(card.tabState.currentEpisodeIndex)
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 15
                    elide: Text.ElideRight
                }
            }
            // The loading view: the dimmed last picture under "Переключаем
            // серию…" while one is shown, else a bare spinner.
            Item {
                objectName: "watch-switching-overlay"
                anchors.fill: parent
                visible: card.loading
                readonly property bool hasPicture: card.loading && card.revision >= 0
                                                   && card.tabState.switchingOverlayHasPicture()
                BusyIndicator {
                    objectName: "watch-player-loading"
                    anchors.centerIn: parent
                    visible: card.loading && !parent.hasPicture
                    running: visible
                }
                Rectangle {
                    anchors.fill: parent
                    visible: parent.hasPicture
                    color: Qt.rgba(0, 0, 0, 0.42)
                    Column {
                        anchors.centerIn: parent
                        spacing: 12
                        BusyIndicator {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 36
                            height: 36
                            running: parent.parent.visible
                        }
                        Text {
                            objectName: "watch-switching-text"
                            text: qsTr("Переключаем серию…")
                            color: "white"
                            font.weight: 600
                            font.pixelSize: 14
                        }
                    }
                }
            }
            WatchOpenErrorPanel {
                anchors.fill: parent
                visible: card.errorText !== "" && !card.loading
                tabState: card.tabState
                accent: card.accent
            }
            WatchPlayerOverlay {
                anchors.fill: parent
                active: card.hasController && !card.loading && card.errorText === ""
                tabState: card.tabState
                accent: card.accent
                onFullscreenButtonPressed: card.tabState._openFullscreenPlayer(false)
            }
            // Touches over the picture bring the controls back.
            HoverHandler {
                onPointChanged: card.tabState._onPointerActivity()
            }
        }
    }
}
