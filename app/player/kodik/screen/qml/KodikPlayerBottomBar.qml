import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Player.Kodik

// The bottom bar of phone, tablet and desktop: play or pause, previous and
// next, times and the seek slider, volume, the tools when they sit in the
// bar, and full screen. What it holds follows the screen's width.
Item {
    id: bar
    objectName: "kodikPlayerBottomBar"
    required property KodikPlayerScreenState screenState
    property bool shown: true
    property real screenWidth: width
    property real bottomInset: 0
    property real leftInset: 0
    property real rightInset: 0

    readonly property bool desktop: FormFactor.isDesktop
    // Named so the layout is read again when the web view comes or goes.
    readonly property var layout: bar.screenState.hasWebView || !bar.screenState.hasWebView
                                  ? bar.screenState.bottomBarLayout(bar.desktop, bar.screenWidth) : ({})
    readonly property var slider: bar.screenState.barSlider
    readonly property bool playingNow: bar.screenState.playing && !bar.screenState.ended

    height: bar.layout.rowHeight + 24 + bar.bottomInset
    opacity: bar.shown ? 1 : 0
    enabled: bar.shown
    Behavior on opacity { NumberAnimation { duration: 160 } }
    transform: Translate {
        y: bar.shown ? 0 : bar.height * 0.72
        Behavior on y { NumberAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1] } }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.78) }
        }
    }
    HoverHandler {
        id: barHover
        // A resting pointer's repeated hover reports are no move.
        property point lastScenePosition: Qt.point(-1, -1)
        onHoveredChanged: if (hovered) bar.screenState.applyOverlayMode()
        onPointChanged: {
            const at = barHover.point.scenePosition
            const last = barHover.lastScenePosition
            if (!barHover.hovered || (at.x === last.x && at.y === last.y)) return
            barHover.lastScenePosition = at
            bar.screenState.applyOverlayMode()
        }
    }

    Item {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 12 + bar.leftInset
        anchors.rightMargin: 12 + bar.rightInset
        anchors.bottomMargin: 8 + bar.bottomInset
        height: bar.layout.rowHeight

        Row {
            id: lead
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            KodikPlayerBarButton {
                objectName: "kodikPlayerPlayPause"
                anchors.verticalCenter: parent.verticalCenter
                size: bar.layout.playSize
                primary: true
                icon: bar.playingNow ? "pause" : "play_arrow"
                tooltip: bar.playingNow ? qsTr("Пауза") : qsTr("Воспроизвести")
                beforeAction: function() { bar.screenState.pressFocusFrame() }
                action: function() { bar.screenState.pressTogglePlay() }
            }
            KodikPlayerBarButton {
                objectName: "kodikPlayerPrevious"
                visible: bar.layout.showsSteps
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                icon: "skip_previous"
                tooltip: qsTr("Предыдущая серия")
                beforeAction: function() { bar.screenState.pressFocusFrame() }
                action: bar.screenState.canStepPrevious && !bar.screenState.switching
                        ? function() { bar.screenState.pressStep(-1) } : null
            }
            KodikPlayerBarButton {
                objectName: "kodikPlayerNext"
                visible: bar.layout.showsSteps
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                icon: "skip_next"
                tooltip: qsTr("Следующая серия")
                beforeAction: function() { bar.screenState.pressFocusFrame() }
                action: bar.screenState.canStepNext && !bar.screenState.switching
                        ? function() { bar.screenState.pressStep(1) } : null
            }
            Text {
                id: leftTime
                objectName: "kodikPlayerTimeLeft"
                anchors.verticalCenter: parent.verticalCenter
                width: bar.layout.timeWidth
                horizontalAlignment: Text.AlignRight
                color: "white"
                font.pixelSize: 13
                text: bar.slider.leftText
            }
        }
        KodikSeekSlider {
            id: seek
            objectName: "kodikPlayerSeekSlider"
            anchors.left: lead.right
            anchors.right: trail.left
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            screenState: bar.screenState
            model: bar.slider
        }
        Row {
            id: trail
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Text {
                id: rightTime
                objectName: "kodikPlayerTimeRight"
                anchors.verticalCenter: parent.verticalCenter
                width: bar.layout.timeWidth
                color: "white"
                font.pixelSize: 13
                text: bar.slider.rightText
            }
            Row {
                id: tail
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Rectangle {
                    objectName: "kodikPlayerVolumePill"
                    visible: bar.layout.volumePill
                    anchors.verticalCenter: parent.verticalCenter
                    width: pill.width + 12
                    height: 44
                    radius: 22
                    color: Qt.rgba(1, 1, 1, 0.08)
                    Row {
                        id: pill
                        anchors.centerIn: parent
                        spacing: 4
                        KodikPlayerBarButton {
                            objectName: "kodikPlayerPillMute"
                            anchors.verticalCenter: parent.verticalCenter
                            size: 36
                            icon: bar.screenState.muted ? "volume_off" : "volume_up"
                            tooltip: bar.screenState.muted ? qsTr("Включить звук") : qsTr("Выключить звук")
                            beforeAction: function() { bar.screenState.pressFocusFrame() }
                            action: function() { bar.screenState.pressMute() }
                        }
                        Slider {
                            id: volumeSlider
                            anchors.verticalCenter: parent.verticalCenter
                            width: 94
                            from: 0
                            to: 1
                            value: Math.max(0, Math.min(1, bar.screenState.volume))
                            focusPolicy: Qt.NoFocus
                            onPressedChanged: if (volumeSlider.pressed) bar.screenState.applyOverlayMode()
                            onMoved: bar.screenState.pressVolume(volumeSlider.value)
                        }
                    }
                }
                KodikPlayerBarButton {
                    objectName: "kodikPlayerVolumeButton"
                    visible: !bar.layout.volumePill
                    anchors.verticalCenter: parent.verticalCenter
                    size: 40
                    icon: bar.screenState.muted ? "volume_off" : "volume_up"
                    tooltip: bar.screenState.muted ? qsTr("Включить звук") : qsTr("Выключить звук")
                    beforeAction: function() { bar.screenState.pressFocusFrame() }
                    action: function() { bar.screenState.pressMute() }
                }
                KodikPlayerToolsBar {
                    objectName: "kodikPlayerBarTools"
                    visible: bar.layout.includesTools
                    anchors.verticalCenter: parent.verticalCenter
                    compact: bar.layout.compactTools
                    qualityLabel: bar.screenState.qualityLabel
                    speedLabel: bar.screenState.playbackRateLabel
                    qualityTooltip: qsTr("Выбрать качество")
                    speedTooltip: qsTr("Скорость воспроизведения")
                    scaleLabel: bar.screenState.scaleModeLabel
                    scaleIcon: bar.screenState.scaleModeIcon
                    scaleActive: bar.screenState.scaleMode !== KodikPlayerScreenState.ScaleNormal
                    qualityAction: function() { bar.screenState.pressQuality() }
                    speedAction: function() { bar.screenState.pressSpeed() }
                    scaleAction: function() { bar.screenState.pressScale() }
                }
                KodikPlayerBarButton {
                    objectName: "kodikPlayerFullScreen"
                    visible: bar.layout.showsFullScreen
                    anchors.verticalCenter: parent.verticalCenter
                    size: 40
                    icon: "fullscreen"
                    tooltip: qsTr("Полный экран")
                    beforeAction: function() { bar.screenState.pressFocusFrame() }
                    action: function() { bar.screenState.pressFullScreen() }
                }
            }
        }
    }
}
