import QtQuick
import Quorvinel.Core.Images

// An animated picture that decodes frames only while it is on screen within
// its margin, its tickers are enabled and the app is resumed. `source` is a
// resolved address; the file comes from the persistent media cache. Frames
// decode at the state's requestSize (the view's own size), not the file's.
Item {
    id: pausable
    property string source
    property int fillMode: Image.PreserveAspectCrop
    property int horizontalAlignment: Image.AlignHCenter
    property int verticalAlignment: Image.AlignVCenter
    property bool smooth: true
    property bool mipmap: false
    property real visibilityMargin: 120
    property bool animate: true
    property bool keepFrameWhenPaused: true
    // Pixels; a side of 0 is free. When set, frames decode at it instead of
    // the view's size.
    property size decodeSize: Qt.size(0, 0)
    property Component loading: null
    property Component error: null
    readonly property PausableImageState pausableState: imageState
    readonly property bool failed: imageState.failed && !pausable.showsFrame
    readonly property string errorString: imageState.errorString
    readonly property bool showsFrame: picture.status === SizedAnimatedImage.Ready && imageState.holdsFrame

    PausableImageState {
        id: imageState
        target: pausable
        source: pausable.source
        animate: pausable.animate
        keepFrameWhenPaused: pausable.keepFrameWhenPaused
        visibilityMargin: pausable.visibilityMargin
        viewWidth: pausable.width
        viewHeight: pausable.height
    }

    SizedAnimatedImage {
        id: picture
        objectName: "pausableImageFrame"
        anchors.fill: parent
        source: imageState.frameSource
        requestSize: imageState.requestSize
        decodeSize: pausable.decodeSize
        playing: true
        paused: !imageState.playing
        fillMode: pausable.fillMode
        horizontalAlignment: pausable.horizontalAlignment
        verticalAlignment: pausable.verticalAlignment
        smooth: pausable.smooth
        mipmap: pausable.mipmap
        onStatusChanged: {
            if (picture.status === SizedAnimatedImage.Ready)
                imageState.frameArrived();
            else if (picture.status === SizedAnimatedImage.Error)
                imageState.frameFailed("image_error");
        }
    }

    Loader {
        objectName: "pausableImageContents"
        anchors.fill: parent
        active: !pausable.showsFrame
        sourceComponent: imageState.failed ? pausable.error : pausable.loading
    }
}
