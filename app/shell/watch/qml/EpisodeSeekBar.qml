import QtQuick
import Quorvinel.Shell.Watch

// The seek bar of the episode player's controls: the track, the buffered
// part and the position slider. A drag moves only the thumb; the player
// seeks once, to the rounded position, when the drag ends.
Item {
    id: bar
    required property PlayerValueWatcher source
    property real verticalPadding: 8
    property color activeColor: "#4A90FF"
    property color bufferedColor: Qt.rgba(1, 1, 1, 0.3)
    property color trackColor: Qt.rgba(1, 1, 1, 0.15)
    readonly property alias seekState: seekState

    signal activity()
    signal seek(real positionMs)

    implicitHeight: 24 + 2 * bar.verticalPadding
    clip: true

    EpisodeSeekBarState {
        id: seekState
        source: bar.source
        onActivity: bar.activity()
        onSeekRequested: (positionMs) => bar.seek(positionMs)
    }

    Item {
        id: lane
        y: bar.verticalPadding
        width: bar.width
        height: 24

        Rectangle {
            objectName: "episode-seek-bar-track"
            anchors.verticalCenter: parent.verticalCenter
            width: lane.width
            height: 4
            radius: 2
            color: bar.trackColor
        }
        Rectangle {
            objectName: "episode-seek-bar-buffered"
            anchors.verticalCenter: parent.verticalCenter
            width: lane.width * seekState.bufferedFraction
            height: 4
            radius: 2
            color: bar.bufferedColor
        }

        // The slider: its track runs between the thumb's centres at 0 and at
        // the maximum, so the thumb never leaves the bar.
        Item {
            id: slider
            objectName: "episode-seek-bar-slider"
            readonly property real thumbRadius: 6
            readonly property real span: Math.max(0, slider.width - 2 * slider.thumbRadius)
            readonly property real fraction: seekState.maximum > 0
                                             ? Math.max(0, Math.min(1, seekState.shownValue / seekState.maximum)) : 0
            readonly property real thumbX: slider.thumbRadius + slider.fraction * slider.span
            anchors.fill: parent
            enabled: seekState.interactive
            opacity: slider.enabled ? 1 : 0.5

            function valueAt(x) {
                if (slider.span <= 0)
                    return 0;
                const f = Math.max(0, Math.min(1, (x - slider.thumbRadius) / slider.span));
                return f * seekState.maximum;
            }

            Rectangle {
                objectName: "episode-seek-bar-active"
                anchors.verticalCenter: parent.verticalCenter
                width: slider.thumbX
                height: 4
                radius: 2
                color: bar.activeColor
            }
            Rectangle {
                objectName: "episode-seek-bar-halo"
                visible: pointer.pressed
                x: slider.thumbX - 12
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                radius: 12
                color: Qt.rgba(bar.activeColor.r, bar.activeColor.g, bar.activeColor.b, 0.18)
            }
            Rectangle {
                objectName: "episode-seek-bar-thumb"
                x: slider.thumbX - slider.thumbRadius
                anchors.verticalCenter: parent.verticalCenter
                width: 2 * slider.thumbRadius
                height: 2 * slider.thumbRadius
                radius: slider.thumbRadius
                color: bar.activeColor
            }
            MouseArea {
                id: pointer
                objectName: "episode-seek-bar-pointer"
                anchors.fill: parent
                enabled: slider.enabled
                hoverEnabled: true
                preventStealing: true
                cursorShape: seekState.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
                onPressed: (mouse) => {
                    seekState.dragStart();
                    seekState.dragChange(slider.valueAt(mouse.x));
                }
                onPositionChanged: (mouse) => {
                    if (pointer.pressed)
                        seekState.dragChange(slider.valueAt(mouse.x));
                }
                onReleased: (mouse) => seekState.dragEnd(slider.valueAt(mouse.x))
                onCanceled: seekState.dragCancel()
            }
        }
    }
}
