pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Tv.Player

// The TV player's control bar: progress, times and the seven buttons, all
// labelled or all icons only, as the width allows.
Rectangle {
    id: bar
    property bool playing: false
    property bool hasPrevious: false
    property bool hasNext: false
    property real positionMs: 0
    property real durationMs: 0
    property bool fullscreen: false
    property string qualityLabel: ""
    property bool qualityEnabled: false
    property var remote: null
    signal previousPressed()
    signal back10Pressed()
    signal playPausePressed()
    signal forward10Pressed()
    signal nextPressed()
    signal qualityPressed()
    signal fullscreenPressed()
    signal buttonFocused()

    readonly property var layout: TvPlayerLayout.controlBar(bar.width, bar.playing, bar.hasNext, bar.qualityEnabled,
                                                            bar.qualityLabel, bar.fullscreen)
    readonly property bool narrow: bar.layout.narrow
    readonly property var buttons: [
        { icon: "skip_previous", enabled: bar.hasPrevious, primary: false, run: () => bar.previousPressed() },
        { icon: "replay_10", enabled: true, primary: false, run: () => bar.back10Pressed() },
        { icon: bar.playing ? "pause" : "play_arrow", enabled: true, primary: true, run: () => bar.playPausePressed() },
        { icon: "forward_10", enabled: true, primary: false, run: () => bar.forward10Pressed() },
        { icon: "skip_next", enabled: bar.hasNext, primary: false, run: () => bar.nextPressed() },
        { icon: "high_quality", enabled: bar.qualityEnabled, primary: false, run: () => bar.qualityPressed() },
        { icon: bar.fullscreen ? "fullscreen_exit" : "fullscreen", enabled: true, primary: false,
          run: () => bar.fullscreenPressed() }
    ]

    radius: 26
    color: Qt.rgba(0, 0, 0, 0.62)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.12)
    implicitHeight: column.implicitHeight + 2 * bar.layout.inset

    Column {
        id: column
        x: bar.layout.inset
        y: bar.layout.inset
        width: bar.width - 2 * bar.layout.inset
        spacing: 10
        Rectangle {
            objectName: "tvPlayerProgress"
            width: column.width
            height: bar.narrow ? 6 : 8
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.18)
            Rectangle {
                objectName: "tvPlayerProgressFill"
                width: parent.width * TvPlayerLayout.progress(bar.positionMs, bar.durationMs)
                height: parent.height
                radius: parent.radius
                color: AppColors.primary
            }
        }
        Item {
            width: column.width
            height: positionText.implicitHeight
            Text {
                id: positionText
                objectName: "tvPlayerPosition"
                text: TvPlayerLayout.time(bar.positionMs)
                color: "white"
                font.weight: Font.Bold
                font.pixelSize: 15
            }
            Text {
                objectName: "tvPlayerDuration"
                anchors.right: parent.right
                text: TvPlayerLayout.time(bar.durationMs)
                color: "white"
                font.weight: Font.Bold
                font.pixelSize: 15
            }
        }
        Flow {
            width: column.width
            spacing: bar.layout.gap
            Repeater {
                model: 7
                delegate: TvPlayerControlButton {
                    id: controlButton
                    required property int index
                    readonly property var spec: bar.buttons[controlButton.index]
                    objectName: "tvPlayerControl" + controlButton.index
                    label: bar.layout.labels[controlButton.index]
                    icon: controlButton.spec.icon
                    buttonEnabled: controlButton.spec.enabled
                    primary: controlButton.spec.primary
                    action: controlButton.spec.run
                    focusAction: () => bar.buttonFocused()
                    minimumWidth: bar.layout.minButtonWidth
                    iconOnlyWidth: bar.layout.iconOnlyWidth
                    compact: bar.layout.compact
                    iconOnly: bar.layout.iconsOnly
                    Component.onCompleted: if (bar.remote) bar.remote.setControl(controlButton.index, controlButton)
                }
            }
        }
    }
}
