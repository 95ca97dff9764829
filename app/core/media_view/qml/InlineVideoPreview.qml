import QtQuick
import Quorvinel.Core.MediaView

// A short clip played in place from the persistent media cache on the app's
// own player; it plays only while on screen within its margin (unless told
// to play regardless), muted or at its volume, and takes its player from the
// pool of four the previews share (the rest wait). `error` replaces the
// default failure contents.
Item {
    id: preview
    property string source
    // An Image fill mode: cover or fit.
    property int fillMode: Image.PreserveAspectCrop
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
    // The clip opened and has a frame to show.
    readonly property bool ready: !clipState.failed && clipState.initialized
    readonly property bool playing: clipState.playing

    InlineVideoPreviewState {
        id: clipState
        target: preview
        source: preview.source
        muted: preview.muted
        volume: preview.volume
        autoplay: preview.autoplay
        looping: preview.looping
        playRegardlessOfVisibility: preview.playRegardlessOfVisibility
        visibilityMargin: preview.visibilityMargin
    }

    PreviewVideoFrame {
        objectName: "inlineVideoOutput"
        anchors.fill: parent
        visible: !clipState.failed
        controller: clipState.controller
        videoSize: clipState.videoSize
        fillMode: preview.fillMode
        alignmentX: preview.alignmentX
        alignmentY: preview.alignmentY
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
