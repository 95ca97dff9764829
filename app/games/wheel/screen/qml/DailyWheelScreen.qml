pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The daily wheel page: the top bar, the spin column (track, reaction, spin
// button, recent wins) and the side sections (a panel on wide windows, below
// the spin column with a pinned header otherwise).
Rectangle {
    id: page
    // Called by the back action when the wheel is shown in its own shell.
    property var onClose: null
    readonly property alias state: screenState
    // The form factor picks the layout: the side panel on desktops, one
    // column on tablets and phones (a TV takes the phone's).
    readonly property bool wide: page.FormFactor.isDesktop
    readonly property bool tablet: page.FormFactor.isTablet
    readonly property Flickable pageScroll: page.wide ? wideScroll : narrowScroll
    // Padding at the sides and below the scroll content.
    readonly property real sidePadding: page.tablet ? 24 : 16
    readonly property real bottomPadding: page.wide || page.tablet ? 32 : 120

    color: AppColors.pageBackground
    // Held motion: the page's controls draw no hover or press tints.
    AppTouchFeedback.enabled: screenState.animationsAllowed

    DailyWheelScreenState {
        id: screenState
        onToastRequested: function(text) { AppToast.showText(page, text); }
        onBonusesScrollRequested: bonusScroll.restart()
    }
    // The page is the current route while it is shown: a page pushed over it,
    // or over the root screen holding it, hides it, and the top-wins poll
    // then asks nothing.
    onVisibleChanged: screenState.setRouteCurrent(page.visible)
    Component.onCompleted: screenState.setRouteCurrent(page.visible)

    // After the next frame, once the bonus list is laid out.
    Timer {
        id: bonusScroll
        interval: 0
        onTriggered: page.scrollToBonuses()
    }

    NumberAnimation {
        id: scrollAnimation
        property: "contentY"
        duration: 520
        easing.type: Easing.OutCubic
    }

    function scrollToBonuses() {
        const flick = page.pageScroll;
        if (!flick)
            return;
        let target = flick.contentHeight - flick.height;
        let scroller = flick;
        const bonus = page.wide ? (sidePanel.expanded ? sidePanel.bonusSection : null) : narrowContent.bonusSection;
        if (bonus && bonus.visible) {
            scroller = page.wide ? sidePanel.scroll : flick;
            const at = bonus.mapToItem(scroller.contentItem, 0, 0).y;
            target = Math.min(at - 0.04 * scroller.height, scroller.contentHeight - scroller.height);
        }
        scrollAnimation.stop();
        scrollAnimation.target = scroller;
        scrollAnimation.to = Math.max(0, target);
        scrollAnimation.start();
    }

    // --- top bar ---
    Item {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 16; rightMargin: 16; topMargin: 8 }
        height: 80
        DailyWheelPageHeader {
            objectName: "daily-wheel-page-header"
            visible: screenState.hasWheelState
            width: Math.min(420, topBar.width - refresh.width - 16)
            levelInfo: screenState.levelInfo
            remainingSpins: screenState.remainingSpins
            backAction: page.onClose
            feedback: screenState.animationsAllowed
        }
        DailyWheelBackButton {
            visible: !screenState.hasWheelState && page.onClose !== null
            tapAction: page.onClose
            feedback: screenState.animationsAllowed
        }
        DailyWheelHeaderAction {
            id: refresh
            objectName: "daily-wheel-page-refresh"
            anchors.right: parent.right
            icon: "refresh"
            label: "RESET"
            busy: screenState.loading
            animationsAllowed: screenState.animationsAllowed
            tapAction: screenState.canInteract ? function() { screenState.loadWheel(); } : null
        }
    }

    BusyIndicator {
        objectName: "daily-wheel-progress"
        anchors.centerIn: parent
        visible: screenState.loading && !screenState.hasWheelState
        running: visible
    }

    DailyWheelLoadErrorView {
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }
        visible: !screenState.loading && !screenState.hasWheelState
        errorText: screenState.loadErrorText
        onRetry: screenState.loadWheel()
    }

    // --- desktop: the spin column and the side panel ---
    Flickable {
        id: wideScroll
        objectName: "daily-wheel-page-scroll"
        visible: screenState.hasWheelState && page.wide
        anchors { left: parent.left; right: sidePanel.left; top: topBar.bottom; bottom: parent.bottom; margins: 16 }
        contentWidth: width
        contentHeight: wideColumn.implicitHeight + page.bottomPadding
        clip: true
        onMovementStarted: screenState.pageScrollStarted()
        onMovementEnded: screenState.pageScrollEnded()
        // Pull-to-refresh: one load when a pull past the top is let go, not
        // one for every move of a drag held past the end of a load.
        onDragEnded: if (wideScroll.contentY < -80) screenState.loadWheel()
        // The desktop's top bar and margins take part of the page: the stage,
        // its dock at its foot, stays within what the scroll area shows.
        DailyWheelSpinColumn {
            id: wideColumn
            width: wideScroll.width
            wheel: screenState
            pageHeight: page.height
            shownHeight: wideScroll.height
        }
    }
    DailyWheelSidePanel {
        id: sidePanel
        visible: screenState.hasWheelState && page.wide
        anchors { right: parent.right; top: topBar.bottom; bottom: parent.bottom; topMargin: 8 }
        wheel: screenState
        animationsAllowed: screenState.animationsAllowed
    }

    // --- phones and tablets: one column with a pinned header ---
    Flickable {
        id: narrowScroll
        objectName: "daily-wheel-page-scroll-narrow"
        visible: screenState.hasWheelState && !page.wide
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom; leftMargin: page.sidePadding; rightMargin: page.sidePadding }
        contentWidth: width
        // Tablets centre the content at 960 px at most.
        readonly property real columnWidth: page.tablet ? Math.min(narrowScroll.width, 960) : narrowScroll.width
        readonly property real columnX: (narrowScroll.width - narrowScroll.columnWidth) / 2
        // Room below the sections, so the pinned header can fold all the way.
        contentHeight: narrowColumn.height + pinned.fullHeight
                       + Math.max(12 + narrowContent.implicitHeight + page.bottomPadding, narrowScroll.height)
        clip: true
        onMovementStarted: screenState.pageScrollStarted()
        onMovementEnded: screenState.pageScrollEnded()
        // Pull-to-refresh: one load when a pull past the top is let go, not
        // one for every move of a drag held past the end of a load.
        onDragEnded: if (narrowScroll.contentY < -80) screenState.loadWheel()
        DailyWheelSpinColumn {
            id: narrowColumn
            wheel: screenState
            pageHeight: page.height
            width: narrowScroll.columnWidth
            x: narrowScroll.columnX
        }
        DailyWheelSideContent {
            id: narrowContent
            objectName: "daily-wheel-sections-narrow"
            x: narrowScroll.columnX
            y: narrowColumn.height + pinned.fullHeight + 12
            width: narrowScroll.columnWidth
            wheel: screenState
            showTotals: false
        }
        // The raised header's shadow, stronger once it has nearly folded.
        Rectangle {
            objectName: "daily-wheel-pinned-header-shadow"
            z: 3
            x: pinned.x
            y: pinned.y + pinned.height
            width: pinned.width
            height: 12
            opacity: pinned.raised ? (pinned.fold > 0.7 ? 1 : 0.6) : 0
            Behavior on opacity {
                enabled: screenState.animationsAllowed
                NumberAnimation { duration: 160; easing.type: Easing.OutCubic }
            }
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, AppColors.dark ? 0.34 : 0.16) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Rectangle {
            id: pinned
            objectName: "daily-wheel-pinned-header"
            readonly property real fullHeight: page.tablet ? 184 : 250
            readonly property real shrunkHeight: page.tablet ? 88 : 92
            readonly property real naturalY: narrowColumn.height
            readonly property real fold: DailyWheelViews.headerFold(narrowScroll.contentY - pinned.naturalY, pinned.fullHeight, pinned.shrunkHeight)
            readonly property real ease: DailyWheelViews.easeOutCubic(pinned.fold)
            readonly property bool raised: narrowScroll.contentY > pinned.naturalY || pinned.fold > 0
            z: 3
            x: narrowScroll.columnX
            y: Math.max(pinned.naturalY, narrowScroll.contentY)
            width: narrowScroll.columnWidth
            height: pinned.fullHeight - (pinned.fullHeight - pinned.shrunkHeight) * pinned.ease
            clip: true
            // The backdrop turns more opaque as the header rises, over 160 ms
            // while the wheel's animations are allowed.
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Qt.alpha(AppColors.pageBackground, pinned.raised ? (pinned.fold > 0.7 ? 1 : 0.94) : 0.3)
                    Behavior on color {
                        enabled: screenState.animationsAllowed
                        ColorAnimation { duration: 160; easing.type: Easing.OutCubic }
                    }
                }
                GradientStop {
                    position: 1
                    color: Qt.alpha(AppColors.pageBackground, pinned.raised ? (pinned.fold > 0.7 ? 0.96 : 0.85) : 0.0)
                    Behavior on color {
                        enabled: screenState.animationsAllowed
                        ColorAnimation { duration: 160; easing.type: Easing.OutCubic }
                    }
                }
            }
            Column {
                width: parent.width
                Item {
                    width: parent.width
                    height: summary.implicitHeight * (1 - pinned.ease)
                    clip: true
                    DailyWheelTotalsRow {
                        id: summary
                        width: parent.width
                        opacity: 1 - pinned.ease
                        enabled: 1 - pinned.ease >= 0.98
                        totals: screenState.totals
                    }
                }
                Item { width: 1; height: 10 * (1 - pinned.ease) }
                DailyWheelSectionHeader { width: parent.width; wheel: screenState }
            }
        }
    }

    // The last twenty notable wins over the page (the dock's "→").
    DailyWheelTopWinsSheet {
        id: topWins
        wheel: screenState
    }
    Connections {
        target: screenState
        function onRecentWinsSheetRequested() { topWins.open(); }
    }
}
