import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Core.MediaView
import Quorvinel.Core.Backdrop

// The app backdrop: the signed-in user's background (or the theme's default
// picture) under a legibility gradient, with the app content on top. Pages
// find it through the scope it is.
AppBackdropScope {
    id: frame
    objectName: "appBackdrop"
    default property alias content: contentHolder.data
    readonly property AppBackdropFrameState frameState: backdropState

    picture: backdropState.picturePath
    decorationBackground: backdropState.decoration
    blurSource: picture
    clip: true

    AppBackdropFrameState {
        id: backdropState
        dark: AppColors.dark
        screenWidth: frame.width
        screenHeight: frame.height
        devicePixelRatio: frame.Screen.devicePixelRatio
    }

    // One picture or clip; the frame's state is handed in, since an inline
    // component does not see the ids around it.
    component BackdropLayer: Item {
        id: layer
        property string path
        property AppBackdropFrameState frameState: null
        property bool previous: false
        readonly property bool ownAsset: layer.frameState !== null && layer.frameState.isDefaultPicture(layer.path)
        readonly property bool media: !layer.ownAsset && layer.path !== ""
        // A clip or an animated picture: it changes by itself.
        readonly property string address: AppMediaSources.resolve(layer.path)
        readonly property bool moving: layer.media && (AppMediaSources.isVideo(layer.address)
                                                       || AppMediaSources.isAnimatedPicture(layer.address))
        // The picture has come in (it loads after the path is set).
        signal shown()
        Image {
            anchors.fill: parent
            visible: layer.ownAsset
            source: layer.ownAsset ? "qrc:/" + layer.path : ""
            fillMode: Image.PreserveAspectCrop
            horizontalAlignment: layer.frameState && layer.frameState.centred ? Image.AlignHCenter : Image.AlignLeft
            sourceSize.height: layer.frameState ? layer.frameState.decodeHeight : 0
            smooth: false
            asynchronous: true
            onStatusChanged: if (status === Image.Ready) layer.shown()
        }
        // An account's own picture or clip, made only while there is one:
        // the theme's pictures are plain images, and the media views it
        // needs are no part of the first frame's compile.
        Loader {
            id: layerMedia
            anchors.fill: parent
            active: layer.media
            asynchronous: true
            Component.onCompleted: layerMedia.setSource("BackdropMedia.qml",
                                                        { frameState: layer.frameState, previous: layer.previous })
        }
        Connections {
            target: layerMedia.item
            ignoreUnknownSignals: true
            function onShown() { layer.shown() }
        }
    }

    // What the content lies on. Every frame redraws the whole window, and
    // drawn anew the placeholder, the picture and the blended gradient over
    // it cost three passes over it. While the ground stands still (no clip,
    // no cross-fade) it is drawn once into one texture, again only when it
    // changes, and each frame copies that texture without blending: it is
    // opaque throughout.
    Item {
        id: ground
        objectName: "backdropGround"
        anchors.fill: parent
        readonly property bool still: backdropState.previousPath === "" && !currentLayer.moving
        // Under the boot screen, which hides it whole, the ground waits for
        // the first frame too: drawn in it, its layer and the copy were two
        // passes more over the whole window before the boot screen showed.
        visible: backdropState.started
        // The software renderer repaints only what changed and draws no
        // shader effect: there the ground is drawn as it is.
        layer.enabled: ground.still && ground.GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: opaqueCopy

        Rectangle {
            objectName: "backdropPlaceholder"
            anchors.fill: parent
            color: AppColors.dark ? "#0b0d12" : "#f6f7fa"
        }

        // The picture; frosted cards show it blurred behind them.
        Item {
            id: picture
            objectName: "backdropPicture"
            anchors.fill: parent

            BackdropLayer {
                objectName: "backdropPreviousLayer"
                anchors.fill: parent
                previous: true
                visible: backdropState.previousPath !== ""
                frameState: backdropState
                path: backdropState.previousPath
                opacity: 1 - backdropState.fadeProgress
                onShown: retake.restart()
            }
            BackdropLayer {
                id: currentLayer
                objectName: "backdropLayer"
                anchors.fill: parent
                frameState: backdropState
                path: backdropState.picturePath
                opacity: backdropState.fadeProgress
                onShown: retake.restart()
            }

            Rectangle {
                objectName: "backdropGradient"
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: AppColors.dark ? Qt.rgba(0, 0, 0, 0.5) : Qt.rgba(1, 1, 1, 0.52) }
                    GradientStop { position: 0.48; color: AppColors.dark ? Qt.rgba(0, 0, 0, 0.32) : Qt.rgba(1, 1, 1, 0.34) }
                    GradientStop { position: 1; color: AppColors.dark ? Qt.rgba(0, 0, 0, 0.58) : Qt.rgba(1, 1, 1, 0.58) }
                }
            }
        }
    }

    Component {
        id: opaqueCopy
        ShaderEffect {
            property var source
            blending: false
        }
    }

    // The frost: a still copy of the picture, blurred once at a quarter of
    // its size; taken again only when the picture, its fade, the theme or the
    // size changes, never while nothing moves. Under the boot screen there
    // is no picture yet: the copy waits for the first frame, and so does the
    // blur, with the effects module the boot screen does not use.
    ShaderEffectSource {
        id: stillPicture
        objectName: "backdropStillPicture"
        visible: false
        sourceItem: backdropState.started ? picture : null
        live: false
    }
    // Loaded asynchronously: asked for at the first frame, a synchronous
    // load queued behind the root shell's compile on the engine's loader
    // thread, and the interface thread waited out both.
    Loader {
        id: frostLoader
        anchors.fill: parent
        asynchronous: true
        function load() {
            if (backdropState.started && frostLoader.status === Loader.Null)
                frostLoader.setSource("BackdropFrost.qml", { scope: frame, still: stillPicture });
        }
        Component.onCompleted: frostLoader.load()
    }
    Timer {
        id: retake
        interval: 0
        onTriggered: stillPicture.scheduleUpdate()
    }
    Connections {
        target: backdropState
        function onChanged() {
            frostLoader.load();
            retake.restart();
        }
    }
    onWidthChanged: retake.restart()
    onHeightChanged: retake.restart()
    Connections {
        target: AppColors
        function onDarkChanged() { retake.restart(); }
    }

    Item {
        id: contentHolder
        objectName: "backdropContent"
        anchors.fill: parent
    }
}
