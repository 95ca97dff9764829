import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Core.MediaView
import Quorvinel.Core.Webm

// A decoration or app-asset reference shown as a picture or a clip. The
// reference is resolved below the app-assets base; clips become a neutral
// box, a still poster, a WebM page (".webm") or the inline clip view,
// pictures an AppImage. With
// deferral, clips and animated pictures are built only while on screen.
Item {
    id: media
    property string source
    // An Image fill mode; -1 is none (clips then cover).
    property int fillMode: -1
    property real alignmentX: 0
    property real alignmentY: 0
    property int filterQuality: 0
    property int maxWidth: 0
    property int maxHeight: 0
    property int decodeWidth: 0
    property int decodeHeight: 0
    property bool muted: true
    property real volume: 0.5
    property bool autoplay: true
    property bool looping: true
    property bool playRegardlessOfVisibility: false
    property bool stillPosterForClips: false
    property bool decorationClipsPlayInPosters: false
    property bool placeholderForClips: false
    property bool animatePictures: true
    property real visibilityMargin: 120
    property bool keepFrameWhenPaused: true
    property bool deferUntilVisible: false
    property real deferMargin: 0
    // Off where what lies beneath stands for the picture still coming (an
    // avatar under its decoration).
    property bool loadingRing: true
    // Contents on failure; they read `errorString` from their view.
    property Component error: null

    // The failure report callers fall back on: the shown view failed (an
    // empty or unusable reference fails at once); ready once it shows
    // something. A deferred view not yet built is neither.
    // An empty reference with contents for failure shows them alone: no
    // picture view is made for it (an avatar's absent frame and decoration).
    readonly property bool empty: media.address === "" && media.error !== null
    readonly property bool failed: media.empty || (media.kind === "poster"
                                   ? (posterLoader.item !== null && (posterLoader.item as VideoPosterView).failed)
                                   : (media.kind === "webm"
                                      ? (webmLoader.item !== null && (webmLoader.item as WindowsWebmVideoView).failed)
                                      : (media.kind === "clip"
                                         ? (clipLoader.item !== null && (clipLoader.item as InlineVideoPreview).failed)
                                         : (media.kind === "image"
                                            && imageLoader.item !== null && (imageLoader.item as AppImage).failed))))
    readonly property bool ready: media.kind === "placeholder" ? placeholderLoader.item !== null
                                  : (media.kind === "poster"
                                     ? (posterLoader.item !== null && (posterLoader.item as VideoPosterView).ready)
                                     : (media.kind === "webm"
                                        ? (webmLoader.item !== null && (webmLoader.item as WindowsWebmVideoView).ready)
                                        : (media.kind === "clip"
                                           ? (clipLoader.item !== null && (clipLoader.item as InlineVideoPreview).ready)
                                           : (imageLoader.item !== null && (imageLoader.item as AppImage).ready))))

    readonly property string address: AppMediaSources.resolve(media.source)
    readonly property bool clip: AppMediaSources.isVideo(media.address)
    readonly property int clipFillMode: media.fillMode < 0 ? Image.PreserveAspectCrop : media.fillMode
    readonly property bool deferred: media.deferUntilVisible
                                     && (media.clip || AppMediaSources.isAnimatedPicture(media.address))
    // "placeholder", "poster", "webm", "clip" or "image".
    readonly property string kind: !media.clip ? "image"
                                   : (media.placeholderForClips ? "placeholder"
                                      : (media.stillPosterForClips ? "poster"
                                         : (AppMediaSources.isWebm(media.address) ? "webm" : "clip")))

    Component {
        id: deferGate
        VisibleOnlyBuilder {}
    }
    Loader {
        id: deferLoader
        anchors.fill: parent
        active: media.deferred
        sourceComponent: deferGate
        onLoaded: {
            const gate = deferLoader.item as VisibleOnlyBuilder;
            gate.visibilityMargin = Qt.binding(() => media.deferMargin);
        }
    }
    readonly property bool built: !media.deferred
                                  || (deferLoader.item !== null && (deferLoader.item as VisibleOnlyBuilder).active)

    Component {
        id: placeholderBox
        MediaPlaceholderBox {
            loading: false
        }
    }
    Component {
        id: posterView
        VideoPosterView {}
    }
    Component {
        id: clipView
        InlineVideoPreview {}
    }
    Component {
        id: webmView
        WindowsWebmVideoView {}
    }
    Component {
        id: imageView
        AppImage {}
    }

    Loader {
        id: placeholderLoader
        objectName: "appMediaPlaceholder"
        anchors.fill: parent
        active: media.built && media.kind === "placeholder"
        sourceComponent: placeholderBox
    }

    Loader {
        id: posterLoader
        objectName: "appMediaPoster"
        anchors.fill: parent
        active: media.built && media.kind === "poster"
        sourceComponent: posterView
        onLoaded: {
            const poster = posterLoader.item as VideoPosterView;
            poster.source = Qt.binding(() => media.address);
            poster.fillMode = Qt.binding(() => media.clipFillMode);
            poster.alignmentX = Qt.binding(() => media.alignmentX);
            poster.alignmentY = Qt.binding(() => media.alignmentY);
            poster.maxWidth = Qt.binding(() => media.maxWidth);
            poster.maxHeight = Qt.binding(() => media.maxHeight);
            poster.decodeWidth = Qt.binding(() => media.decodeWidth);
            poster.decodeHeight = Qt.binding(() => media.decodeHeight);
            poster.decorationClipsPlay = Qt.binding(() => media.decorationClipsPlayInPosters);
            poster.error = Qt.binding(() => media.error);
        }
    }

    Loader {
        id: webmLoader
        objectName: "appMediaWebm"
        anchors.fill: parent
        active: media.built && media.kind === "webm"
        sourceComponent: webmView
        onLoaded: {
            const clip = webmLoader.item as WindowsWebmVideoView;
            clip.source = Qt.binding(() => media.address);
            clip.fillMode = Qt.binding(() => media.clipFillMode);
            clip.alignmentX = Qt.binding(() => media.alignmentX);
            clip.alignmentY = Qt.binding(() => media.alignmentY);
            clip.muted = Qt.binding(() => media.muted);
            clip.volume = Qt.binding(() => media.volume);
            clip.autoplay = Qt.binding(() => media.autoplay);
            clip.looping = Qt.binding(() => media.looping);
            clip.playRegardlessOfVisibility = Qt.binding(() => media.playRegardlessOfVisibility);
            clip.visibilityMargin = Qt.binding(() => media.visibilityMargin);
            clip.error = Qt.binding(() => media.error);
        }
    }

    // Clips other than WebM.
    Loader {
        id: clipLoader
        objectName: "appMediaClip"
        anchors.fill: parent
        active: media.built && media.kind === "clip"
        sourceComponent: clipView
        onLoaded: {
            const clip = clipLoader.item as InlineVideoPreview;
            clip.source = Qt.binding(() => media.address);
            clip.fillMode = Qt.binding(() => media.clipFillMode);
            clip.alignmentX = Qt.binding(() => media.alignmentX);
            clip.alignmentY = Qt.binding(() => media.alignmentY);
            clip.muted = Qt.binding(() => media.muted);
            clip.volume = Qt.binding(() => media.volume);
            clip.autoplay = Qt.binding(() => media.autoplay);
            clip.looping = Qt.binding(() => media.looping);
            clip.playRegardlessOfVisibility = Qt.binding(() => media.playRegardlessOfVisibility);
            clip.visibilityMargin = Qt.binding(() => media.visibilityMargin);
            clip.error = Qt.binding(() => media.error);
        }
    }

    Loader {
        objectName: "appMediaEmpty"
        anchors.fill: parent
        active: media.empty
        sourceComponent: media.error
    }

    Loader {
        id: imageLoader
        objectName: "appMediaImage"
        anchors.fill: parent
        active: media.built && media.kind === "image" && !media.empty
        sourceComponent: imageView
        onLoaded: {
            const image = imageLoader.item as AppImage;
            image.source = Qt.binding(() => media.address);
            if (media.fillMode >= 0)
                image.fillMode = Qt.binding(() => media.fillMode);
            image.alignmentX = Qt.binding(() => media.alignmentX);
            image.alignmentY = Qt.binding(() => media.alignmentY);
            image.filterQuality = Qt.binding(() => media.filterQuality);
            image.loadingRing = Qt.binding(() => media.loadingRing);
            image.maxWidth = Qt.binding(() => media.maxWidth);
            image.maxHeight = Qt.binding(() => media.maxHeight);
            image.decodeWidth = Qt.binding(() => media.decodeWidth);
            image.decodeHeight = Qt.binding(() => media.decodeHeight);
            image.animate = Qt.binding(() => media.animatePictures);
            image.visibilityMargin = Qt.binding(() => media.visibilityMargin);
            image.keepFrameWhenPaused = Qt.binding(() => media.keepFrameWhenPaused);
            image.error = Qt.binding(() => media.error);
        }
    }
}
