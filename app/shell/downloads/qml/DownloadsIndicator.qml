import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Downloads

// The app bars' downloads button while downloads run: nothing on TV and
// while idle. A host may give its own look as `hostDelegate`; its root gets
// `host` (this indicator: openDownloadsOverlay(), indicatorModel for a
// DownloadsBadge, label). Without one an icon button shows the badge, with
// the label as its tooltip.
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
                                                                         : defaultButton.implicitWidth
    implicitHeight: !indicatorState.shown ? 0 : downloadsIndicator.hosted ? hostLoader.implicitHeight
                                                                          : defaultButton.implicitHeight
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

    AbstractButton {
        id: defaultButton
        objectName: "downloads-indicator-button"
        visible: indicatorState.shown && !downloadsIndicator.hosted
        implicitWidth: 40
        implicitHeight: 40
        background: Item {}
        Accessible.name: downloadsIndicator.label
        ToolTip.visible: defaultButton.hovered
        ToolTip.text: downloadsIndicator.label
        contentItem: Item {
            DownloadsBadge {
                anchors.centerIn: parent
                progress: indicatorState.progress
                count: indicatorState.count
                countText: indicatorState.badgeText
                iconColor: downloadsIndicator.iconColor
            }
        }
        onClicked: downloadsIndicator.openDownloadsOverlay()
    }

    Loader {
        id: hostLoader
        active: indicatorState.shown && downloadsIndicator.hosted
        sourceComponent: downloadsIndicator.hostDelegate
        onLoaded: hostLoader.item.host = downloadsIndicator
    }
}
