import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Core.MediaView
import Quorvinel.Core.Webm

// A clip shown as a still picture: the poster candidates are tried in order,
// the next one a frame after a failure, and with none left the clip itself
// plays in a preview. Decoration clips have no stills and play muted.
Item {
    id: poster
    property string source
    property int fillMode: Image.PreserveAspectCrop
    property real alignmentX: 0
    property real alignmentY: 0
    property int maxWidth: 0
    property int maxHeight: 0
    property int decodeWidth: 0
    property int decodeHeight: 0
    property bool decorationClipsPlay: false
    property Component error: null
    readonly property VideoPosterViewState posterState: stateOf
    readonly property bool decorationClip: AppMediaSources.isDecorationArt(poster.source)
    readonly property bool showsStill: !poster.decorationClip && stateOf.candidate !== ""
    // A still shows, or the clip in its place; failed once the clip shown
    // instead of the stills fails too.
    readonly property Item clipItem: decorationLoader.active ? decorationLoader.item as Item
                                                             : previewLoader.item as Item
    readonly property bool clipFailed: decorationLoader.active
                                       ? (decorationLoader.item !== null && (decorationLoader.item as WindowsWebmVideoView).failed)
                                       : (previewLoader.item !== null && (previewLoader.item as VideoPreview).failed)
    readonly property bool clipReady: decorationLoader.active
                                      ? (decorationLoader.item !== null && (decorationLoader.item as WindowsWebmVideoView).ready)
                                      : (previewLoader.item !== null && (previewLoader.item as VideoPreview).ready)
    readonly property bool failed: !poster.showsStill && poster.clipItem !== null && poster.clipFailed
    readonly property bool ready: poster.showsStill ? (poster.stillItem !== null && poster.stillItem.ready)
                                                    : (poster.clipItem !== null && poster.clipReady)

    VideoPosterViewState {
        id: stateOf
        target: poster
        source: poster.source
    }

    Component {
        id: placeholderBox
        MediaPlaceholderBox {
            loading: false
        }
    }
    Component {
        id: stillPicture
        AppImage {}
    }
    Component {
        id: decorationClipView
        WindowsWebmVideoView {}
    }
    Component {
        id: clipPreview
        VideoPreview {}
    }

    Loader {
        id: stillLoader
        objectName: "videoPosterStill"
        anchors.fill: parent
        active: poster.showsStill
        sourceComponent: stillPicture
        onLoaded: {
            const still = stillLoader.item as AppImage;
            still.fillMode = Qt.binding(() => poster.fillMode);
            still.alignmentX = Qt.binding(() => poster.alignmentX);
            still.alignmentY = Qt.binding(() => poster.alignmentY);
            still.filterQuality = 0;
            still.maxWidth = Qt.binding(() => poster.maxWidth);
            still.maxHeight = Qt.binding(() => poster.maxHeight);
            still.decodeWidth = Qt.binding(() => poster.decodeWidth);
            still.decodeHeight = Qt.binding(() => poster.decodeHeight);
            still.loading = placeholderBox;
            still.error = placeholderBox;
            still.source = Qt.binding(() => stateOf.candidate);
        }
    }
    readonly property AppImage stillItem: stillLoader.item as AppImage
    readonly property bool stillFailed: poster.stillItem !== null && poster.stillItem.failed
    onStillFailedChanged: {
        if (poster.stillFailed)
            stateOf.candidateFailed(stateOf.index);
    }

    // Decoration WebM clips: a muted WebM page, margin 180.
    Loader {
        id: decorationLoader
        objectName: "videoPosterDecorationClip"
        anchors.fill: parent
        active: poster.decorationClip && AppMediaSources.isWebm(poster.source)
        sourceComponent: decorationClipView
        onLoaded: {
            const clip = decorationLoader.item as WindowsWebmVideoView;
            clip.source = Qt.binding(() => poster.source);
            clip.fillMode = Qt.binding(() => poster.fillMode);
            clip.alignmentX = Qt.binding(() => poster.alignmentX);
            clip.alignmentY = Qt.binding(() => poster.alignmentY);
            clip.muted = true;
            clip.volume = 0;
            clip.autoplay = Qt.binding(() => poster.decorationClipsPlay);
            clip.looping = Qt.binding(() => poster.decorationClipsPlay);
            clip.playRegardlessOfVisibility = false;
            clip.visibilityMargin = 180;
            clip.error = Qt.binding(() => poster.error);
        }
    }

    // Other decoration clips, and any clip whose stills all failed.
    Loader {
        id: previewLoader
        objectName: "videoPosterPreview"
        anchors.fill: parent
        active: !poster.showsStill && !decorationLoader.active
        sourceComponent: clipPreview
        onLoaded: {
            const clip = previewLoader.item as VideoPreview;
            clip.source = Qt.binding(() => poster.source);
            clip.fillMode = Qt.binding(() => poster.fillMode);
            clip.alignmentX = Qt.binding(() => poster.alignmentX);
            clip.alignmentY = Qt.binding(() => poster.alignmentY);
            clip.error = Qt.binding(() => poster.error);
        }
    }
}
