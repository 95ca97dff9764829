import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A network picture: the address normalised by the mirror registry, loaded
// through the media cache and decoded at the drawn size; animated formats
// play in a PausableImage. The view keeps its width and height while it
// loads, on failure and for an empty source; a new picture replaces the old
// one only once it is ready. `loading` and `error` replace the default
// contents; they read `resolvedSource` and `errorString` from the view.
Item {
    id: view
    property string source
    property int fillMode: Image.PreserveAspectCrop
    // -1 (left, top) to 1 (right, bottom).
    property real alignmentX: 0
    property real alignmentY: 0
    // 0 low, 1 medium, 2 high.
    property int filterQuality: 0
    // Pixels; 0 is unset.
    property int maxWidth: 0
    property int maxHeight: 0
    property int decodeWidth: 0
    property int decodeHeight: 0
    property bool animate: true
    property real visibilityMargin: 120
    property bool keepFrameWhenPaused: true
    property bool deferUntilVisible: false
    property real deferMargin: 0
    property Component loading: null
    property Component error: null
    // Off where a view shows a spinner of its own for the loading picture;
    // a file whose components are bound cannot hand an empty `loading` in.
    property bool loadingRing: true

    readonly property string resolvedSource: AppImages.resolveSource(view.source)
    readonly property bool animated: AppImages.isAnimated(view.resolvedSource)
    readonly property size decodeSize: AppImages.decodeSize(view.width, view.height, Screen.devicePixelRatio,
                                                            view.maxWidth, view.maxHeight, view.decodeWidth,
                                                            view.decodeHeight, view.animated)
    readonly property PausableImage animatedItem: animatedView.item as PausableImage
    readonly property bool failed: view.resolvedSource === ""
                                   || (view.animated ? (view.animatedItem !== null && view.animatedItem.failed)
                                                     : view.shownSlot.status === Image.Error)
    readonly property bool ready: view.animated ? (view.animatedItem !== null && view.animatedItem.showsFrame)
                                                : view.shownSlot.status === Image.Ready
    // Why the picture failed, as its load reported it; "image_error" when no
    // reason is known (an empty source).
    readonly property string errorString: view.animated
                                          ? (view.animatedItem !== null && view.animatedItem.errorString !== ""
                                             ? view.animatedItem.errorString : "image_error")
                                          : (view.shownSlot.status === Image.Error
                                             ? (AppImages.failureOf(view.resolvedSource, view.shownSlot.sourceSize)
                                                || "image_error")
                                             : "image_error")

    readonly property int horizontalAlignment: view.alignmentX < -0.5 ? Image.AlignLeft
                                               : (view.alignmentX > 0.5 ? Image.AlignRight : Image.AlignHCenter)
    readonly property int verticalAlignment: view.alignmentY < -0.5 ? Image.AlignTop
                                             : (view.alignmentY > 0.5 ? Image.AlignBottom : Image.AlignVCenter)

    // Still pictures: two slots, the shown one and the one loading behind it.
    property int frontSlot: 0
    readonly property Image shownSlot: view.frontSlot === 0 ? slotA : slotB
    readonly property Image backSlot: view.frontSlot === 0 ? slotB : slotA
    readonly property url stillUrl: view.animated ? "" : AppImages.providerUrl(view.resolvedSource)
    property bool startedInMemory: false

    property bool completed: false

    function loadStill() {
        if (!view.completed)
            return;
        if (view.animated || view.resolvedSource === "") {
            slotA.source = "";
            slotB.source = "";
            return;
        }
        const shown = view.shownSlot;
        if (String(shown.source) === String(view.stillUrl) && shown.status !== Image.Error
                && shown.sourceSize.width === view.decodeSize.width
                && shown.sourceSize.height === view.decodeSize.height)
            return;
        view.startedInMemory = AppImages.isInMemory(view.resolvedSource, view.decodeSize);
        const target = view.shownSlot.status === Image.Ready ? view.backSlot : view.shownSlot;
        target.sourceSize = view.decodeSize;
        target.source = view.stillUrl;
    }

    // Mipmaps only show where a picture is drawn smaller than it was
    // decoded; one decoded at its drawn size would only pay for them, and
    // software GL pays a few milliseconds a picture on the render thread.
    function minified(slot: Image): bool {
        return slot.implicitWidth > slot.paintedWidth + 0.5 || slot.implicitHeight > slot.paintedHeight + 0.5;
    }

    function handleSlotStatus(slot: Image) {
        if (slot !== view.backSlot || slot.status === Image.Loading || slot.status === Image.Null)
            return;
        // The picture behind is ready (or failed): it takes the front.
        const old = view.shownSlot;
        view.frontSlot = view.frontSlot === 0 ? 1 : 0;
        old.source = "";
    }

    onStillUrlChanged: view.loadStill()
    onDecodeSizeChanged: view.loadStill()
    Component.onCompleted: {
        view.completed = true;
        view.loadStill();
    }

    Image {
        id: slotA
        objectName: "appImageSlotA"
        anchors.fill: parent
        visible: view.frontSlot === 0
        asynchronous: true
        cache: false
        fillMode: view.fillMode
        horizontalAlignment: view.horizontalAlignment
        verticalAlignment: view.verticalAlignment
        smooth: true
        mipmap: view.filterQuality > 0 && view.minified(slotA)
        onStatusChanged: view.handleSlotStatus(slotA)
    }
    Image {
        id: slotB
        objectName: "appImageSlotB"
        anchors.fill: parent
        visible: view.frontSlot === 1
        asynchronous: true
        cache: false
        fillMode: view.fillMode
        horizontalAlignment: view.horizontalAlignment
        verticalAlignment: view.verticalAlignment
        smooth: true
        mipmap: view.filterQuality > 0 && view.minified(slotB)
        onStatusChanged: view.handleSlotStatus(slotB)
    }

    // Animated pictures: a PausableImage, built at once or, deferred, only
    // while the view is on screen.
    Component {
        id: animatedPicture
        PausableImage {}
    }
    Component {
        id: deferGate
        VisibleOnlyBuilder {}
    }
    Loader {
        id: deferLoader
        anchors.fill: parent
        active: view.animated && view.deferUntilVisible
        sourceComponent: deferGate
        onLoaded: {
            const gate = deferLoader.item as VisibleOnlyBuilder;
            gate.visibilityMargin = Qt.binding(() => view.deferMargin);
        }
    }
    readonly property bool deferOpen: deferLoader.item !== null && (deferLoader.item as VisibleOnlyBuilder).active

    Loader {
        id: animatedView
        objectName: "appImageAnimated"
        anchors.fill: parent
        active: view.animated && (!view.deferUntilVisible || view.deferOpen)
        sourceComponent: animatedPicture
        onLoaded: {
            const picture = animatedView.item as PausableImage;
            picture.source = Qt.binding(() => view.resolvedSource);
            picture.fillMode = Qt.binding(() => view.fillMode);
            picture.horizontalAlignment = Qt.binding(() => view.horizontalAlignment);
            picture.verticalAlignment = Qt.binding(() => view.verticalAlignment);
            picture.mipmap = Qt.binding(() => view.filterQuality > 0);
            picture.visibilityMargin = Qt.binding(() => view.visibilityMargin);
            picture.animate = Qt.binding(() => view.animate);
            picture.keepFrameWhenPaused = Qt.binding(() => view.keepFrameWhenPaused);
            // Only a size the caller gave: animated pictures otherwise follow the view.
            picture.decodeSize = Qt.binding(() => view.decodeSize);
            picture.loading = Qt.binding(() => view.loadingContents);
            picture.error = Qt.binding(() => view.errorContents);
        }
    }

    readonly property Component loadingContents: view.loading ? view.loading
                                                              : view.loadingRing ? defaultLoading : noLoading
    readonly property Component errorContents: view.error ? view.error : defaultError

    Component {
        id: defaultLoading
        Item {
            objectName: "appImageLoading"
            ImageLoadingRing { anchors.centerIn: parent }
        }
    }
    Component {
        id: noLoading
        Item {}
    }
    Component {
        id: defaultError
        Item {
            objectName: "appImageError"
            AppIcon {
                anchors.centerIn: parent
                name: "broken_image"
                size: 24
                color: AppColors.outlineVariant
            }
        }
    }

    // Still pictures' loading and error contents; the animated view shows its own.
    Loader {
        objectName: "appImageContents"
        anchors.fill: parent
        active: view.resolvedSource === ""
                || (!view.animated && (view.shownSlot.status === Image.Error
                                       || (view.shownSlot.status === Image.Loading && !view.startedInMemory)))
        sourceComponent: view.failed ? view.errorContents : view.loadingContents
    }
}
