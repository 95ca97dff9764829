import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Core.MediaView

// The first frame of a clip as a muted still, in place of its picture.
// Starts are staggered and need one of the four start slots the still
// previews share; off screen (margin 180) or with the app in the background the
// player goes. A failure stays until another link. Until the frame shows,
// and on a failure without `error` contents, the media placeholder stands in:
// with its ring while the preview may load, else with its play icon.
Item {
    id: preview
    property string source
    // An Image fill mode: cover or fit.
    property int fillMode: Image.PreserveAspectCrop
    property real alignmentX: 0
    property real alignmentY: 0
    property Component error: null
    readonly property bool muted: true
    readonly property real volume: 0
    readonly property VideoPreviewViewState previewState: stillState
    readonly property bool failed: stillState.failed
    readonly property string errorString: stillState.errorString
    readonly property bool ready: stillState.showsFrame
    readonly property bool playing: false

    VideoPreviewViewState {
        id: stillState
        target: preview
        source: preview.source
    }

    PreviewVideoFrame {
        objectName: "videoPreviewFrame"
        anchors.fill: parent
        visible: stillState.showsFrame
        controller: stillState.controller
        // 16 × 9 for a side the player does not give.
        videoSize: Qt.size(stillState.videoSize.width > 0 ? stillState.videoSize.width : 16,
                           stillState.videoSize.height > 0 ? stillState.videoSize.height : 9)
        fillMode: preview.fillMode
        alignmentX: preview.alignmentX
        alignmentY: preview.alignmentY
    }

    MediaPlaceholderBox {
        objectName: "videoPreviewPlaceholder"
        anchors.fill: parent
        visible: !stillState.showsFrame && !(stillState.failed && preview.error)
        loading: !stillState.failed && stillState.active
    }

    Loader {
        objectName: "videoPreviewError"
        anchors.fill: parent
        active: stillState.failed && preview.error !== null
        sourceComponent: preview.error
    }
}
