import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Core.MediaView
import Quorvinel.Core.Ui

// A short clip played in place from the persistent media cache on the app's
// own player; it plays only while on screen within its margin (unless told
// to play regardless), muted or at its volume, and takes its player from the
// pool of four the previews share (the rest wait). Until the player is
// ready a small ring turns in the middle; a failure shows `error`, else the
// broken-media icon.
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
        id: output
        objectName: "inlineVideoOutput"
        anchors.fill: parent
        readonly property bool sized: clipState.videoSize.width > 0 && clipState.videoSize.height > 0
        visible: !clipState.failed && clipState.initialized
        controller: clipState.controller
        // A side the player gives as 0: the frame centred and fitted square.
        videoSize: output.sized ? clipState.videoSize : Qt.size(1, 1)
        fillMode: output.sized ? preview.fillMode : Image.PreserveAspectFit
        alignmentX: output.sized ? preview.alignmentX : 0
        alignmentY: output.sized ? preview.alignmentY : 0
    }

    ImageLoadingRing {
        objectName: "inlineVideoLoading"
        anchors.centerIn: parent
        visible: !clipState.failed && !clipState.initialized
    }

    Loader {
        objectName: "inlineVideoError"
        anchors.fill: parent
        active: clipState.failed
        sourceComponent: preview.error ? preview.error : brokenMedia
    }
    Component {
        id: brokenMedia
        Item {
            AppIcon {
                objectName: "inlineVideoBroken"
                anchors.centerIn: parent
                name: "broken_image"
                size: 24
                color: AppColors.surfaceForegroundVariant
            }
        }
    }
}
