import QtQuick

// The thin indeterminate bar of the game panel, 12 of space below it.
Item {
    id: bar
    property var pal
    implicitHeight: 15
    Rectangle {
        id: track
        width: bar.width
        height: 3
        radius: 1.5
        color: bar.pal.progressTrack
        clip: true
        Rectangle {
            id: runner
            width: track.width * 0.32
            height: 3
            radius: 1.5
            color: bar.pal.accent
            NumberAnimation on x {
                from: -runner.width
                to: track.width
                duration: 1200
                loops: Animation.Infinite
                running: bar.visible
            }
        }
    }
}
