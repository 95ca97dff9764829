import QtQuick
import Quorvinel.Player.Kodik

// The tools bar floating above the bottom bar where the bar has no room.
Rectangle {
    id: panel
    objectName: "kodikPlayerFloatingTools"
    required property KodikPlayerScreenState screenState
    property bool shown: true

    width: tools.width + 16
    height: tools.height + 12
    radius: 16
    color: Qt.rgba(0.05, 0.06, 0.08, 0.78)
    opacity: panel.shown ? 1 : 0
    enabled: panel.shown
    Behavior on opacity { NumberAnimation { duration: 160 } }
    transform: Translate {
        y: panel.shown ? 0 : panel.height * 0.5
        Behavior on y { NumberAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1] } }
    }

    KodikPlayerToolsBar {
        id: tools
        anchors.centerIn: parent
        compact: true
        qualityLabel: panel.screenState.qualityLabel
        speedLabel: panel.screenState.playbackRateLabel
        qualityTooltip: qsTr("Выбрать качество")
        speedTooltip: qsTr("Скорость воспроизведения")
        scaleLabel: panel.screenState.scaleModeLabel
        scaleIcon: panel.screenState.scaleModeIcon
        scaleActive: panel.screenState.scaleMode !== KodikPlayerScreenState.ScaleNormal
        qualityAction: function() { panel.screenState.pressQuality() }
        speedAction: function() { panel.screenState.pressSpeed() }
        scaleAction: function() { panel.screenState.pressScale() }
    }
}
