import QtQuick
import QtQuick.Window
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.MediaView
import Quorvinel.Games.Wheel

// One decoration file: a still or animated picture or a clip, decoded at the
// size it is shown, moving only where motion is allowed. A broken wheel
// background picture is tried once more as its clip.
Item {
    id: picture
    property string path
    // "contain" for frames, "cover" for everything else.
    property string fit: "cover"
    property bool animate: false
    property bool wide: false
    property bool header: false
    readonly property bool motion: picture.animate && DailyWheelViews.decorMotion(AppSettings.dailyWheelAnimationsEnabled
                                                                                  && MotionPolicy.animationsEnabled,
                                                                                  picture.FormFactor.isPhone,
                                                                                  picture.FormFactor.isTablet)
    readonly property real ratio: picture.Screen.devicePixelRatio > 0 ? picture.Screen.devicePixelRatio : 1
    readonly property int decode: DailyWheelViews.decodeSize(768, picture.ratio, picture.wide ? picture.height : picture.width)
    readonly property string fallback: DailyWheelViews.backgroundFallback(picture.path)
    readonly property bool retrying: first.failed && picture.fallback.length > 0 && picture.fallback !== picture.path

    implicitWidth: 96
    implicitHeight: 96

    // Stays shown when it fails (it then draws nothing): its visibility
    // feeds its own loading.
    AppMediaView {
        id: first
        objectName: "daily-wheel-decor-media"
        anchors.fill: parent
        fillMode: picture.fit === "contain" ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        alignmentX: 0.5
        alignmentY: 0.5
        decodeWidth: picture.wide ? 0 : picture.decode
        decodeHeight: picture.wide ? picture.decode : 0
        autoplay: picture.motion
        animatePictures: picture.motion
        placeholderForClips: !picture.motion && !picture.header
        visibilityMargin: 0
        deferUntilVisible: true
        source: picture.path
    }
    AppMediaView {
        id: second
        objectName: "daily-wheel-decor-media-fallback"
        anchors.fill: parent
        fillMode: picture.fit === "contain" ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        alignmentX: 0.5
        alignmentY: 0.5
        decodeWidth: picture.wide ? 0 : picture.decode
        decodeHeight: picture.wide ? picture.decode : 0
        autoplay: picture.motion
        animatePictures: picture.motion
        placeholderForClips: !picture.motion && !picture.header
        visibilityMargin: 0
        deferUntilVisible: true
        visible: picture.retrying
        source: picture.retrying ? picture.fallback : ""
    }
    AppIcon {
        objectName: "daily-wheel-decor-broken"
        anchors.centerIn: parent
        visible: first.failed && (!picture.retrying || second.failed)
        name: "broken_image"
        size: Math.min(28, Math.max(12, Math.min(picture.width, picture.height) * 0.4))
        color: "#8EA2C8"
    }
}
