pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Player.Kodik

// The pickers: a sheet over a scrim on phone, tablet and desktop, a dialog
// on TV. A tap outside the open picker, Escape or Back dismisses it. While
// one is open it is modal: a press on its panel stays there, and keys its
// chips or tiles leave go no further, so none of them acts on the player
// beneath (a seek, a focus move onto the controls, Back closing the player).
Item {
    id: pickers
    objectName: "kodikPlayerPickers"
    required property KodikPlayerScreenState screenState

    visible: pickers.screenState.sheet.length > 0
    onVisibleChanged: if (pickers.visible && pickers.screenState.sheet !== "tvQuality") pickers.forceActiveFocus()

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            pickers.screenState.closeSheet(undefined)
            event.accepted = true
        } else if (event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab) {
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)
    }
    // The panels take their own presses (see their ground handlers), so only
    // a press beside the open picker dismisses it.
    BackgroundTapHandler {
        objectName: "kodikPlayerPickersScrimTap"
        onBackgroundTapped: pickers.screenState.closeSheet(undefined)
    }
    // Each made while it is open. Repeaters, not Loaders: Qt 6.4's Loader
    // refuses this file's bound components.
    Repeater {
        model: pickers.screenState.sheet === "speed" ? 1 : 0
        delegate: KodikPlayerSpeedSheet {
            screenState: pickers.screenState
            anchors.horizontalCenter: pickers.horizontalCenter
            anchors.bottom: pickers.bottom
            anchors.bottomMargin: 12
            width: Math.min(pickers.width - 24, 560)
        }
    }
    Repeater {
        model: pickers.screenState.sheet === "quality" ? 1 : 0
        delegate: KodikPlayerQualitySheet {
            screenState: pickers.screenState
            anchors.horizontalCenter: pickers.horizontalCenter
            anchors.bottom: pickers.bottom
            anchors.bottomMargin: 12
            width: Math.min(pickers.width - 24, 620)
        }
    }
    Repeater {
        model: pickers.screenState.sheet === "tvQuality" ? 1 : 0
        delegate: KodikTvQualityDialog {
            screenState: pickers.screenState
            anchors.fill: pickers
        }
    }
}
