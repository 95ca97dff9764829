import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Downloads

// The app bars' downloads button while downloads run: nothing on TV and
// while idle. A host may give its own look as `hostDelegate`; its root gets
// `host` (this indicator: openDownloadsOverlay(), indicatorModel for a
// DownloadsBadge, label). Without one an icon button shows the badge, with
// the label as its tooltip. Either is made only while shown: most bars wait
// with no download running.
Item {
    id: downloadsIndicator
    objectName: "downloads-indicator"
    property Component hostDelegate: null
    property color iconColor: AppColors.surfaceForeground
    readonly property DownloadsIndicatorState indicatorModel: indicatorState
    readonly property string label: indicatorState.label
    readonly property bool hosted: downloadsIndicator.hostDelegate !== null

    function openDownloadsOverlay() {
        const window = downloadsIndicator.Window.window;
        return overlayComponent.createObject(window ? window.contentItem : downloadsIndicator);
    }

    visible: indicatorState.shown
    implicitWidth: !indicatorState.shown ? 0 : downloadsIndicator.hosted ? hostLoader.implicitWidth
                                                                         : defaultLoader.implicitWidth
    implicitHeight: !indicatorState.shown ? 0 : downloadsIndicator.hosted ? hostLoader.implicitHeight
                                                                          : defaultLoader.implicitHeight
    width: implicitWidth
    height: implicitHeight

    DownloadsIndicatorState {
        id: indicatorState
        view: downloadsIndicator
    }

    Component {
        id: overlayComponent
        DownloadsOverlay {
            id: made
            Component.onCompleted: made.open()
            onClosed: made.destroy()
        }
    }

    Loader {
        id: defaultLoader
        active: indicatorState.shown && !downloadsIndicator.hosted
        sourceComponent: defaultButtonComponent
        onLoaded: defaultLoader.item.owner = downloadsIndicator
    }

    Component {
        id: defaultButtonComponent
        DownloadsIndicatorButton {}
    }

    Loader {
        id: hostLoader
        active: indicatorState.shown && downloadsIndicator.hosted
        sourceComponent: downloadsIndicator.hostDelegate
        onLoaded: hostLoader.item.host = downloadsIndicator
    }
}
