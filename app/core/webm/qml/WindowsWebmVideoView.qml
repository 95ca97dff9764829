import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Core.Webm

// One short WebM clip in a page of the app's web engine: it plays while on
// screen within its margin, the app is in front and animations run, and
// holds no page otherwise. A failure shows `error` (it reads `errorString`
// from its view) or a broken-picture icon; a small ring shows while a page
// is made for a clip that should play, until the page reports it ready.
Item {
    id: view
    objectName: "windowsWebmVideoView"
    property string source
    // An Image fill mode.
    property int fillMode: Image.PreserveAspectCrop
    property real alignmentX: 0
    property real alignmentY: 0
    property bool muted: true
    property real volume: 1
    property bool autoplay: true
    property bool looping: true
    property bool playRegardlessOfVisibility: false
    property real visibilityMargin: 120
    property Component error: null
    readonly property WebmVideoViewHost viewState: host
    readonly property bool failed: host.error !== ""
    readonly property string errorString: host.error
    readonly property bool ready: !view.failed && host.hasController && host.ready

    WebmVideoViewHost {
        id: host
        target: view
        surface: surface
        source: view.source
        fillMode: view.fillMode
        alignmentX: view.alignmentX
        alignmentY: view.alignmentY
        muted: view.muted
        volume: view.volume
        autoplay: view.autoplay
        looping: view.looping
        playRegardlessOfVisibility: view.playRegardlessOfVisibility
        visibilityMargin: view.visibilityMargin
    }

    // The page's web view lives in here; drawn unfiltered, as the clip's
    // pixels are already at the view's size.
    Item {
        id: surface
        objectName: "windowsWebmVideoViewSurface"
        anchors.fill: parent
        clip: true
        smooth: false
        visible: !view.failed && host.hasController
    }

    ImageLoadingRing {
        objectName: "windowsWebmVideoViewProgress"
        anchors.centerIn: parent
        // Not for a clip that waits off screen or behind a covering page: it
        // loads nothing there, and a ring turning unseen redraws the window.
        visible: host.waiting
        width: 18
        height: 18
        strokeWidth: 2
        color: AppColors.primary
    }

    Loader {
        objectName: "windowsWebmVideoViewError"
        anchors.fill: parent
        active: view.failed
        sourceComponent: view.error ? view.error : brokenPicture
    }
    Component {
        id: brokenPicture
        Item {
            AppIcon {
                anchors.centerIn: parent
                name: "broken_image"
                size: Math.max(12, Math.min(28, Math.min(parent.width, parent.height) * 0.5))
                color: AppColors.surfaceForegroundVariant
            }
        }
    }
}
