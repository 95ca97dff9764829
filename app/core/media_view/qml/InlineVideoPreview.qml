import QtQuick
import QtMultimedia
import Quorvinel.Core.MediaView

// A short clip played in place from the persistent media cache; it plays
// only while on screen within its margin (unless told to play regardless),
// muted or at its volume. `error` replaces the default failure contents.
Item {
    id: preview
    property string source
    property int fillMode: VideoOutput.PreserveAspectCrop
    property real alignmentX: 0
    property real alignmentY: 0
    property bool muted: true
    property real volume: 0.5
    property bool autoplay: true
    property bool looping: true
    property bool playRegardlessOfVisibility: false
    property real visibilityMargin: 120
    property Component error: null
    readonly property InlineVideoPreviewState previewState: clipState
    readonly property bool failed: clipState.failed
    readonly property string errorString: clipState.errorString
    // The clip opened and has media to show.
    readonly property bool ready: !clipState.failed && (player.mediaStatus === MediaPlayer.LoadedMedia
                                                        || player.mediaStatus === MediaPlayer.BufferingMedia
                                                        || player.mediaStatus === MediaPlayer.BufferedMedia
                                                        || player.mediaStatus === MediaPlayer.EndOfMedia)
    readonly property bool playing: player.playbackState === MediaPlayer.PlayingState

    InlineVideoPreviewState {
        id: clipState
        target: preview
        source: preview.source
        autoplay: preview.autoplay
        playRegardlessOfVisibility: preview.playRegardlessOfVisibility
        visibilityMargin: preview.visibilityMargin
        onShouldPlayChanged: preview.syncPlayback()
        onFileSourceChanged: preview.syncPlayback()
    }

    function syncPlayback() {
        if (clipState.shouldPlay)
            player.play();
        else
            player.pause();
    }

    MediaPlayer {
        id: player
        source: clipState.fileSource
        loops: preview.looping ? MediaPlayer.Infinite : 1
        videoOutput: output
        audioOutput: AudioOutput {
            muted: preview.muted
            volume: preview.volume
        }
        onErrorOccurred: (code, text) => clipState.playbackFailed(text)
    }

    VideoOutput {
        id: output
        objectName: "inlineVideoOutput"
        anchors.fill: parent
        fillMode: preview.fillMode
        visible: !clipState.failed
    }

    Loader {
        objectName: "inlineVideoError"
        anchors.fill: parent
        active: clipState.failed
        sourceComponent: preview.error ? preview.error : defaultError
    }
    Component {
        id: defaultError
        Item {}
    }
}
