import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Core.MediaView
import Quorvinel.Profile.Views

// A user's background media behind a profile header and in similar places:
// cropped to cover on tall windows; on wide ones shown whole in front of a
// filled, dimmed copy (a gradient for a clip, so a clip plays only once).
Item {
    id: media
    property string mediaUrl
    property Component fallback: null
    property real dimStrength: 0.24
    property bool muted: true
    property real volume: 0.5
    property int decodeWidth: 0
    property int decodeHeight: 0
    // Handed on to the main layer's media view.
    property bool autoplay: true
    property bool looping: true
    property bool playRegardlessOfVisibility: false
    property bool stillPosterForClips: false
    property bool deferUntilVisible: false

    readonly property string url: media.mediaUrl.trim()
    readonly property bool wide: media.Window.window !== null && media.Window.window.width > media.Window.window.height
    readonly property bool video: ProfileViewRules.isVideoUrl(media.url)
    readonly property real dimOpacity: ProfileViewRules.backdropDimOpacity(media.dimStrength, AppColors.dark)

    clip: true

    Loader {
        objectName: "profileBackdropFallback"
        anchors.fill: parent
        active: media.url === "" || (media.video && mainView.failed)
        sourceComponent: media.fallback
    }

    Item {
        objectName: "profileBackdropFill"
        anchors.fill: parent
        visible: media.url !== "" && media.wide
        // From the top-left corner to the bottom-right one.
        DiagonalGradientPainter {
            objectName: "profileBackdropGradient"
            anchors.fill: parent
            visible: media.video
            from: Qt.rgba(0, 0, 0, AppColors.dark ? 0.62 : 0.22)
            to: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, AppColors.dark ? 0.9 : 0.36)
        }
        AppMediaView {
            anchors.fill: parent
            visible: !media.video
            source: !media.video && media.wide ? media.url : ""
            fillMode: Image.PreserveAspectCrop
            decodeWidth: media.decodeWidth
            decodeHeight: media.decodeHeight
            muted: true
            volume: 0
        }
        Rectangle {
            objectName: "profileBackdropDim"
            anchors.fill: parent
            color: "black"
            opacity: media.dimOpacity
        }
    }

    AppMediaView {
        id: mainView
        objectName: "profileBackdropMain"
        anchors.fill: parent
        visible: media.url !== ""
        source: media.url
        fillMode: media.wide ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        decodeWidth: media.decodeWidth
        decodeHeight: media.decodeHeight
        muted: media.muted
        volume: media.volume
        autoplay: media.autoplay
        looping: media.looping
        playRegardlessOfVisibility: media.playRegardlessOfVisibility
        stillPosterForClips: media.stillPosterForClips
        deferUntilVisible: media.deferUntilVisible
        error: media.video ? media.fallback : null
    }
}
