import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Downloads

// The app bars' downloads button while downloads run: nothing on TV and
// while idle. A host may give its own look as `hostDelegate`; its root gets
// `host` (this indicator: openDownloadsOverlay(), badge and label). Without
// one an icon button shows the badge, with the label as its tooltip.
Item {
    id: downloadsIndicator
    objectName: "downloads-indicator"
    property Component hostDelegate: null
    property color iconColor: AppColors.surfaceForeground
    readonly property alias indicatorModel: indicatorState
    readonly property string label: indicatorState.label
    // The badge for a host's delegate to show.
    readonly property Component badge: badgeComponent

    function openDownloadsOverlay() {
        const popup = overlayComponent.createObject(downloadsIndicator.Window.window ? downloadsIndicator.Window.window.contentItem
                                                                              : downloadsIndicator);
        if (!popup) return null;
        popup.open();
        return popup;
    }

    visible: indicatorState.shown
    implicitWidth: indicatorState.shown && loader.item ? loader.item.implicitWidth : 0
    implicitHeight: indicatorState.shown && loader.item ? loader.item.implicitHeight : 0
    width: implicitWidth
    height: implicitHeight

    DownloadsIndicatorState {
        id: indicatorState
        view: downloadsIndicator
    }

    Component {
        id: overlayComponent
        DownloadsOverlay {
            onClosed: destroy()
        }
    }

    Component {
        id: badgeComponent
        DownloadsBadge {
            progress: indicatorState.progress
            count: indicatorState.count
            countText: indicatorState.badgeText
            iconColor: downloadsIndicator.iconColor
        }
    }

    Component {
        id: defaultButton
        AbstractButton {
            id: button
            objectName: "downloads-indicator-button"
            property var host
            implicitWidth: 40
            implicitHeight: 40
            background: Item {}
            Accessible.name: downloadsIndicator.label
            ToolTip.visible: button.hovered
            ToolTip.text: downloadsIndicator.label
            contentItem: Item {
                Loader {
                    anchors.centerIn: parent
                    sourceComponent: badgeComponent
                }
            }
            onClicked: downloadsIndicator.openDownloadsOverlay()
        }
    }

    Loader {
        id: loader
        active: indicatorState.shown
        sourceComponent: downloadsIndicator.hostDelegate ? downloadsIndicator.hostDelegate : defaultButton
        onLoaded: if (loader.item.hasOwnProperty("host")) loader.item.host = downloadsIndicator
    }
}
