pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The home top bar's daily-wheel button: a badge and a turning rim while
// spins wait (or nobody is signed in), and once a day the heroine's bubble
// just below it in the window's overlay. `bannerState` is the key the owner
// keeps to make it reload after the wheel closes.
Item {
    id: banner
    property real size: 40
    property bool compact: false
    property bool guest: true
    // Run after the bubble is hidden; none: the tap only hides it.
    property var openAction: null
    readonly property DailyWheelBannerState bannerState: wheel
    readonly property Item bubble: banner.bubbleItem

    property Item bubbleItem: null
    property bool syncScheduled: false
    readonly property real side: isFinite(banner.size) && banner.size > 0 ? banner.size : 40
    readonly property bool active: wheel.active
    readonly property real corner: Math.round(banner.side * 0.36)

    objectName: "home-wheel-banner"
    width: banner.side
    height: Math.max(banner.side, banner.compact ? 40 : 48)

    DailyWheelBannerState {
        id: wheel
        objectName: "home-wheel-banner-state"
        guest: banner.guest
        onChanged: banner.scheduleSync()
    }
    Component.onCompleted: {
        wheel.start();
        banner.scheduleSync();
    }
    Component.onDestruction: {
        banner.hideBubble();
        wheel.dispose();
    }
    onCompactChanged: banner.scheduleSync()
    onSizeChanged: banner.scheduleSync()

    // One sync after the current frame, however many changes ask for it.
    function scheduleSync() {
        if (banner.syncScheduled)
            return;
        banner.syncScheduled = true;
        syncTimer.start();
    }
    Timer {
        id: syncTimer
        interval: 0
        onTriggered: banner.syncBubble()
    }
    function syncBubble() {
        banner.syncScheduled = false;
        if (!wheel.showBubble) {
            banner.hideBubble();
            return;
        }
        const host = banner.Overlay.overlay;
        if (!host) {
            banner.hideBubble();
            return;
        }
        // An existing bubble follows the state through its bindings.
        if (banner.bubbleItem)
            return;
        banner.bubbleItem = bubbleComponent.createObject(host);
        wheel.playEntrance();
    }
    // The window's page item under the overlay: what the bubble lies over.
    function pageRoot() {
        const top = banner.Window.contentItem;
        let item = banner;
        while (item && item.parent && item.parent !== top)
            item = item.parent;
        return item && item.parent === top ? item : null;
    }
    function hideBubble() {
        if (banner.bubbleItem) {
            banner.bubbleItem.destroy();
            banner.bubbleItem = null;
        }
        wheel.resetEntrance();
    }

    Component {
        id: bubbleComponent
        Item {
            id: placed
            objectName: "home-wheel-bubble"
            readonly property point offset: DailyWheelBannerRules.bubbleOffset(banner.side, banner.compact)
            // Follows the banner on every ring tick: the top bar moves as it hides.
            readonly property point anchor: {
                wheel.loopValue;
                banner.x;
                banner.y;
                const parent = placed.parent;
                return parent ? banner.mapToItem(parent, placed.offset.x, placed.offset.y) : Qt.point(0, 0);
            }
            x: placed.anchor.x
            y: placed.anchor.y
            width: card.width
            height: card.height
            // Not while the banner itself is out of sight or switched off.
            visible: banner.visible && banner.enabled && banner.Window.window !== null
            DailyWheelBubbleCard {
                id: card
                entrance: wheel.entranceValue
                ring: wheel.loopValue
                line: wheel.heroineLine
                compact: banner.compact
                remainingSpins: wheel.remainingSpins
                maxSpins: wheel.maxSpins
                guest: banner.guest
                screenWidth: banner.Window.width
                closeAction: function() { wheel.closeBubble(); }
                blurSource: banner.pageRoot()
            }
        }
    }

    SoftShadow {
        width: banner.side
        height: banner.side
        cornerRadius: banner.corner
        blurRadius: banner.active ? 10 : 5
        offsetY: 2
        shadowOpacity: banner.active ? 0.28 : 0.12
        color: banner.active ? AppColors.primary : "black"
    }

    Rectangle {
        id: button
        objectName: "home-wheel-banner-button"
        width: banner.side
        height: banner.side
        radius: banner.corner
        color: AppColors.card
        border.width: 1
        border.color: banner.active ? Qt.alpha(AppColors.primary, 0.7) : Qt.alpha(AppColors.outlineVariant, 0.5)
        clip: true

        DailyWheelSweepRing {
            objectName: "home-wheel-banner-ring"
            visible: banner.active
            x: 3
            y: 3
            width: button.width - 6
            height: button.height - 6
            radius: Math.max(0, button.radius - 3)
            turn: wheel.loopValue
            colors: [AppColors.primary, AppColors.tertiary, AppColors.secondary, AppColors.primary]
        }
        Rectangle {
            id: tile
            readonly property real tileSide: banner.active ? Math.max(0, button.width - 9) : button.width
            anchors.centerIn: parent
            width: tile.tileSide
            height: tile.tileSide
            radius: banner.active ? Math.max(0, button.radius - 4) : button.radius
            color: AppColors.card
            border.width: banner.active ? 0 : 1
            border.color: button.border.color
            AppIcon {
                objectName: "home-wheel-banner-dice"
                anchors.centerIn: parent
                name: "casino"
                size: banner.compact ? 16 : 18
                color: banner.active ? AppColors.primaryText : AppColors.surfaceForeground
            }
        }
        // The ink of a press, in the button's rounded shape.
        Rectangle {
            anchors.fill: parent
            radius: button.radius
            color: Qt.alpha(AppColors.primary, 0.2 * wheel.pressValue)
        }
        MouseArea {
            id: tapArea
            objectName: "home-wheel-banner-tap"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onPressed: wheel.pressDown()
            onReleased: wheel.pressUp()
            onCanceled: wheel.pressUp()
            onClicked: banner.tap()
        }
        ToolTip.visible: tapArea.containsMouse && wheel.tooltipText.length > 0
        ToolTip.text: wheel.tooltipText
        ToolTip.delay: 500
    }

    Rectangle {
        id: badge
        objectName: "home-wheel-banner-badge"
        readonly property string text: wheel.badgeText
        visible: badge.text.length > 0
        height: 16
        width: Math.max(16, badgeLabel.implicitWidth + 8)
        radius: height / 2
        x: button.width - badge.width * 0.65
        y: -4
        color: AppColors.error
        border.width: 1.5
        border.color: AppColors.card
        Text {
            id: badgeLabel
            objectName: "home-wheel-banner-badge-text"
            anchors.centerIn: parent
            text: badge.text
            textFormat: Text.PlainText
            color: AppColors.errorForeground
            font.pixelSize: 10
            font.weight: Font.Black
        }
    }

    // Hides the bubble at once, then runs the open action.
    function tap() {
        banner.hideBubble();
        const action = banner.openAction;
        if (typeof action === "function")
            action();
    }
}
