import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Player.Kodik

// The TV control panel: headline, quality and scale line, time slider and
// the eight buttons the remote walks through.
Item {
    id: panel
    objectName: "kodikTvControlPanel"
    required property KodikPlayerScreenState screenState
    property bool shown: true
    property real leftInset: 0
    property real rightInset: 0
    property real bottomInset: 0

    readonly property bool built: panel.screenState.hasWebView && !panel.screenState.pageFailed
    readonly property var focusable: panel.screenState.tvFocusable
    readonly property var slider: panel.screenState.tvSlider
    readonly property bool playingNow: panel.screenState.playing && !panel.screenState.ended
    readonly property var buttons: [previous, rewind, playPause, forward, next, quality, speed, scaleButton]
    // A focused button is the overlay in use: the hide timer leaves it up.
    readonly property bool buttonFocused: panel.buttons.some((button) => button.activeFocus)

    Binding {
        target: panel.screenState
        property: "overlayControlFocused"
        value: panel.buttonFocused
    }
    KodikPlayPauseKeys {
        id: playPauseKeys
        screenState: panel.screenState
        focusedLabel: function() {
            const at = panel.focusedIndex()
            return at >= 0 ? panel.buttons[at].objectName : ""
        }
    }

    visible: panel.built
    width: panel.built ? Math.min(1080, parent ? parent.width - 68 - leftInset - rightInset : 1080) : 0
    height: panel.built ? card.height : 0
    opacity: panel.shown ? 1 : 0
    enabled: panel.shown
    Behavior on opacity { NumberAnimation { duration: 160 } }
    transform: Translate {
        y: panel.shown ? 0 : panel.height * 0.18
        Behavior on y { NumberAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1] } }
    }

    // Focus to the nearest focusable button `step` away from `from`; no wrap.
    function moveFocus(from, step) {
        for (let i = from + step; i >= 0 && i < panel.buttons.length; i += step) {
            if (panel.buttons[i].focusable) {
                panel.buttons[i].forceActiveFocus()
                return true
            }
        }
        return false
    }
    function focusedIndex() {
        for (let i = 0; i < panel.buttons.length; ++i) if (panel.buttons[i].activeFocus) return i
        return -1
    }

    HoverHandler {
        id: panelHover
        // A resting pointer's repeated hover reports are no move.
        property point lastScenePosition: Qt.point(-1, -1)
        onHoveredChanged: {
            if (hovered) panel.screenState.applyOverlayMode()
            else panel.screenState.armOverlayHideTimer()
        }
        onPointChanged: {
            const at = panelHover.point.scenePosition
            const last = panelHover.lastScenePosition
            if (!panelHover.hovered || (at.x === last.x && at.y === last.y)) return
            panelHover.lastScenePosition = at
            panel.screenState.applyOverlayMode()
        }
    }

    Rectangle {
        id: card
        width: parent.width
        height: content.height + 36
        radius: 26
        color: Qt.rgba(0.04, 0.05, 0.07, 0.86)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)

        Column {
            id: content
            x: 22
            y: 18
            width: card.width - 44
            spacing: 14

            Row {
                width: parent.width
                spacing: 14
                Rectangle {
                    width: 48
                    height: 48
                    radius: 14
                    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.3)
                    AppIcon { anchors.centerIn: parent; name: "tv"; size: 26; color: "white" }
                }
                Column {
                    width: parent.width - 48 - 14 - (busy.visible ? busy.width + 14 : 0)
                    spacing: 2
                    Text {
                        objectName: "kodikTvHeadline"
                        width: parent.width
                        elide: Text.ElideRight
                        color: "white"
                        font.pixelSize: 22
                        font.bold: true
                        text: panel.screenState.tvHeadline
                    }
                    Text {
                        objectName: "kodikTvQualityLine"
                        width: parent.width
                        elide: Text.ElideRight
                        color: "#b8c4d6"
                        font.pixelSize: 15
                        text: qsTr("Качество") + ": " + panel.screenState.qualityLabel + "  •  "
                              + panel.screenState.scaleModeLabel
                    }
                }
                BusyIndicator {
                    id: busy
                    visible: panel.screenState.switching
                    running: visible
                    width: 28
                    height: 28
                }
            }

            Item {
                width: parent.width
                height: 32
                Text {
                    id: tvLeftTime
                    objectName: "kodikTvTimeLeft"
                    width: 64
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    color: "white"
                    font.pixelSize: 15
                    text: panel.slider.leftText
                }
                KodikSeekSlider {
                    objectName: "kodikTvSeekSlider"
                    anchors.left: tvLeftTime.right
                    anchors.right: tvRightTime.left
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    screenState: panel.screenState
                    model: panel.slider
                }
                Text {
                    id: tvRightTime
                    objectName: "kodikTvTimeRight"
                    width: 64
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    color: "white"
                    font.pixelSize: 15
                    text: panel.slider.rightText
                }
            }

            Row {
                id: buttonRow
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                Keys.onLeftPressed: (event) => {
                    panel.moveFocus(panel.focusedIndex(), -1)
                    panel.screenState.wakeOverlay()
                    event.accepted = true
                }
                Keys.onRightPressed: (event) => {
                    panel.moveFocus(panel.focusedIndex(), 1)
                    panel.screenState.wakeOverlay()
                    event.accepted = true
                }

                KodikTvControlButton {
                    id: previous
                    objectName: "kodikTvPreviousEpisode"
                    keyForwards: [playPauseKeys]
                    canFocus: panel.focusable[0] === true
                    icon: "skip_previous"
                    label: qsTr("Пред.")
                    tooltip: qsTr("Предыдущая серия")
                    action: panel.screenState.hasPlaylist && panel.screenState.canStepPrevious && !panel.screenState.switching
                            ? function() { panel.screenState.pressStep(-1) } : null
                }
                KodikTvControlButton {
                    id: rewind
                    objectName: "kodikTvRewind10"
                    keyForwards: [playPauseKeys]
                    canFocus: panel.focusable[1] === true
                    icon: "replay_10"
                    label: "-10 сек"
                    tooltip: qsTr("Назад на 10 секунд")
                    action: function() { panel.screenState.pressSeekBy(-10) }
                }
                KodikTvControlButton {
                    id: playPause
                    objectName: "kodikTvPlayPause"
                    keyForwards: [playPauseKeys]
                    canFocus: panel.focusable[2] === true
                    primary: true
                    icon: panel.playingNow ? "pause" : "play_arrow"
                    label: panel.playingNow ? qsTr("Пауза") : qsTr("Пуск")
                    tooltip: panel.playingNow ? qsTr("Пауза") : qsTr("Воспроизвести")
                    action: function() { panel.screenState.pressTogglePlay() }
                }
                KodikTvControlButton {
                    id: forward
                    objectName: "kodikTvForward10"
                    keyForwards: [playPauseKeys]
                    canFocus: panel.focusable[3] === true
                    icon: "forward_10"
                    label: "+10 сек"
                    tooltip: qsTr("Вперёд на 10 секунд")
                    action: function() { panel.screenState.pressSeekBy(10) }
                }
                KodikTvControlButton {
                    id: next
                    objectName: "kodikTvNextEpisode"
                    keyForwards: [playPauseKeys]
                    canFocus: panel.focusable[4] === true
                    icon: "skip_next"
                    label: qsTr("След.")
                    tooltip: qsTr("Следующая серия")
                    action: panel.screenState.hasPlaylist && panel.screenState.canStepNext && !panel.screenState.switching
                            ? function() { panel.screenState.pressStep(1) } : null
                }
                KodikTvControlButton {
                    id: quality
                    objectName: "kodikTvQuality"
                    keyForwards: [playPauseKeys]
                    canFocus: panel.focusable[5] === true
                    icon: "high_quality"
                    label: panel.screenState.qualityLabel
                    tooltip: qsTr("Выбрать качество")
                    action: function() { panel.screenState.pressQuality() }
                }
                KodikTvControlButton {
                    id: speed
                    objectName: "kodikTvSpeed"
                    keyForwards: [playPauseKeys]
                    canFocus: panel.focusable[6] === true
                    icon: "speed"
                    label: panel.screenState.playbackRateLabel
                    tooltip: qsTr("Скорость воспроизведения")
                    action: function() { panel.screenState.pressSpeed() }
                }
                KodikTvControlButton {
                    id: scaleButton
                    objectName: "kodikTvScale"
                    keyForwards: [playPauseKeys]
                    canFocus: panel.focusable[7] === true
                    icon: panel.screenState.scaleModeIcon
                    label: qsTr("Масштаб")
                    tooltip: panel.screenState.scaleModeLabel
                    action: function() { panel.screenState.pressScale() }
                }
            }
        }
    }
}
