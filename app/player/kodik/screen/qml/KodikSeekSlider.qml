import QtQuick
import QtQuick.Controls
import Quorvinel.Player.Kodik

// The player's seek slider over a model of the screen state (maximum,
// value, enabled); drags report to the state, which seeks on release.
Slider {
    id: slider
    required property KodikPlayerScreenState screenState
    property var model: ({})

    from: 0
    to: Math.max(1, Number(slider.model.maximum) || 1)
    value: Number(slider.model.value) || 0
    enabled: slider.model.enabled !== false
    live: true
    focusPolicy: Qt.NoFocus

    onPressedChanged: {
        if (slider.pressed) slider.screenState.seekDragStarted(slider.value)
        else slider.screenState.seekDragEnded(slider.value)
    }
    onMoved: slider.screenState.seekDragMoved(slider.value)

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.availableWidth
        height: 4
        radius: 2
        color: Qt.rgba(1, 1, 1, 0.25)
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: "#4da3ff"
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: 14
        height: 14
        radius: 7
        color: "white"
        visible: slider.enabled
    }
}
